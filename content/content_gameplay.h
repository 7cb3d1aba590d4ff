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
/// Script commands level, aim, fire, until and state (content/gameplay_commands.cpp).
void registerGameplayCommands();
/// Script command tree (content/tree_command.cpp).
void registerTreeCommand();
/// Presses the pointer inside the touch area as near as it allows to 400 units from the
/// muzzle at `degrees` (90 = up) and drags it there (the aim command).
void injectAim(float degrees);
/// The solve script command (content/solver.cpp).
void registerSolver();
/// Physics, tweens and pointer events, with the physics layer matrix (content/game_scene.cpp).
void installGameSystems();
}  // namespace content
