#pragma once
// The composition root: what the game sets up once, before the App runs. The engine systems
// in their fixed order (physics with the game's layer matrix, tweens, pointer events, the
// ImGui layer, audio once the backends are up), the desktop stand-in for the store SDK layer,
// the game's command-line switches (--debug, --edited-levels), every script command (the event center's, the UI
// layers', the platform's and the game's own automation) and then every scene and template (content::registerAll).
namespace app {

/// Call once per process, before the first App runs.
void setUp();

/// The engine systems the game runs on, each installed once; setUp() calls it first.
void installSystems();

}  // namespace app
