#pragma once
// The gameplay's families of templates and its scene, each registered by its own file.
namespace content {
/// Prefabs/Type1/*, Prefabs/Type2/* (content/bricks.cpp).
void registerBricks();
/// Prefabs/effect/* (content/effects.cpp).
void registerEffects();
/// "Prefabs/ball 1" and the aiming dots (content/balls.cpp).
void registerBalls();
/// "GameScene" and the level start panel (content/game_scene.cpp).
void registerGameScene();
/// Script commands level, aim, fire, until and state (content/gameplay_commands.cpp).
void registerGameplayCommands();
/// Physics, tweens and pointer events, with the physics layer matrix (content/game_scene.cpp).
void installGameSystems();
}  // namespace content
