#pragma once
// The gameplay's families of templates and its scene, each registered by its own file.
namespace eng {
class Node;
}

namespace content {
/// Prefabs/Type1/* (content/bricks.cpp).
void registerBricks();
/// Prefabs/effect/* (content/effects.cpp).
void registerEffects();
/// Prefabs/Type2/* with their item components, the laser lines and the weakening effect
/// (content/items.cpp).
void registerItems();
/// "Prefabs/ball 1" and the aiming dots (content/balls.cpp).
void registerBalls();
/// "GameScene" and the level start panel (content/game_scene.cpp).
void registerGameScene();
}  // namespace content
