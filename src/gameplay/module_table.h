#pragma once
// The gameplay's modules (the board, the aim, the balls, the floor, the score), in the order
// the game's module table creates them.
#include <vector>

#include "framework/gdk_module.h"

namespace gp {

/// Factories of every gameplay module, for the game's module table.
std::vector<gdk_module_manger::Factory> gameplayModules();

}  // namespace gp
