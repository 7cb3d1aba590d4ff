#pragma once
// Everything the game builds in code: scenes in build order, templates by resource path and
// the module table. The composition root (game/game_setup.h) calls registerAll() once, after
// the engine systems and the script commands, before the App runs.
#include <string>

#include "engine/world.h"

namespace content {

void registerAll();

/// The builder of one of the game's scenes; the scenes are registered in build order
/// (LogoScene, StartScene, GameScene, LevelScene, LevelMake) once every family has run.
void setSceneBuilder(const std::string& name, eng::TreeBuilder builder);

/// A scene's common skeleton: the root node "Root" carrying the scene component T, and the
/// node "Canvas" (720 x 1280) whose children are the scene's views. Returns the canvas.
template <class T>
eng::Node* sceneSkeleton(eng::Node& root, const std::string& rootName) {
  eng::Node* r = root.createChild(rootName);
  r->addComponent<T>();
  eng::Node* canvas = root.createChild("Canvas");
  canvas->setSize({720, 1280});
  return canvas;
}

// ---- families (one file each)
void registerModules();     // modules.cpp: the fixed module table
void registerLogoScene();   // logo_scene.cpp
void registerStartScene();  // start_scene.cpp
void registerMessages();    // messages.cpp: text message and other framework templates
void registerDaily();       // daily.cpp: the sign-in calendar and its day entry
void registerStore();       // store.cpp: the ball skin store and its entry
void registerEndPanels();   // end_panels.cpp: revive, failure, pass and pause panels
void registerEndless();     // endless.cpp: the game-over panel of endless and daily play
/// The endless and daily buttons side by side under `parent`, the first at `left` and the second
/// mirrored; `records` puts each mode's record on a second line (the lobby).
void modeButtons(eng::Node* parent, eng::Vec2 left, eng::Vec2 size, bool records, const char* dailySprite,
                 eng::Color dailyFallback);
void registerReplays();  // replays.cpp: the watch bar, a watched game's end card, the replay list
/// The lobby's button that opens the replay list, centred at `at`.
void replaysButton(eng::Node* parent, eng::Vec2 at);
void registerShop();        // shop.cpp: the coin shop and its list entry
void registerLevelMake();   // level_make.cpp: the level editor scene and its cell
void registerDebug();       // debug.cpp: the developer panel, the speed panel, --debug
void registerSettings();    // settings.cpp: both settings templates and the legal panels they open
void registerLevelScene();  // level_scene.cpp: the level map and its entry
void registerGuides();      // guides.cpp: the six guides and the picture bubble
void registerTutorial();    // tutorial.cpp: the play tutorial's hint and level card
void registerAlerts();      // alerts.cpp: reward alerts, achievements panel, welcome alert

}  // namespace content
