#pragma once
// The developer panel's entry on the lobby and the play scene.
#include "engine/node.h"

/// When the game configuration's isDebug is set: the "DEBUG" button (Utils::addDebugBtn) named
/// "BtnDebug" in the top-right corner of the scene, just under the UI layers, opening the
/// developer panel on the debug layer. Returns the button, or nullptr when isDebug is off.
eng::Node* addDebugEntry();
