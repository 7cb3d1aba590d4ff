#pragma once
// The game's own automation script commands (the engine's are in engine/script.h): driving
// the play screen, listing the node tree and the level solver. The composition root
// (game/game_setup.cpp) registers them once, before the script is read.
namespace automation {

/// level, aim, fire, until and state (gameplay_commands.cpp).
void registerGameplayCommands();
/// tree (tree_command.cpp).
void registerTreeCommand();
/// solve (solver.cpp).
void registerSolver();
/// Presses the pointer inside the touch area as near as it allows to 400 units from the
/// muzzle at `degrees` (90 = up) and drags it there (the aim command).
void injectAim(float degrees);

}  // namespace automation
