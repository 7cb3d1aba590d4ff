#include "game_setup.h"

#include <algorithm>
#include <string>

#include "automation/automation.h"
#include "content.h"
#include "data/game_data.h"
#include "debug/game_debug.h"
#include "debug/gdk_debug_console.h"
#include "engine/app.h"
#include "engine/audio.h"
#include "engine/imgui_layer.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/ui/events.h"
#include "engine/world.h"
#include "framework/gdk_center.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_view_managers.h"
#include "framework/text_table.h"
#include "gameplay/balls.h"
#include "gameplay/editor/level_make.h"
#include "gameplay/level_data.h"
#include "platform/host/desktop_host.h"
#include "platform/platform_script.h"
#include "screens/back_key.h"
#include "tutorials/lessons.h"

namespace app {

void installSystems() {
  gdk_base_scene::installStartupHooks();
  auto& physics = eng::Physics::install();
  // Balls pass through each other; the preview dots touch nothing.
  physics.setLayerCollision(BallBox::kBallLayer, BallBox::kBallLayer, false);
  for (int i = 0; i < 32; ++i) physics.setLayerCollision(8, i, false);
  // Every volley flies in the ball stepper, from the first ball: a frame of 500 balls costs it
  // about a fifteenth of what Box2D takes, and it meets the walls, cells and items as Box2D
  // does. Box2D keeps everything that is not a ball in flight.
  physics.setSweptBallsAbove(0);
  eng::Tween::install();
  eng::Ui::install();
  eng::ImGuiLayer::install();
  // The sound device can take a tenth of a second to open: it opens beside the logo, which is
  // on screen by then and keeps moving.
  eng::App::onFirstFrame([] { eng::Audio::installBeside(); });
}

namespace {
bool hasSwitch(const char* name) {
  const eng::App* app = eng::App::current();
  if (!app) return false;
  const auto& extra = app->options().extra;
  return std::find(extra.begin(), extra.end(), name) != extra.end();
}

// The game's own command-line switches, read once the App is up.
void installSwitches() {
  eng::App::onInit([] {
    eng::World::get().onSceneLoaded([](const std::string& name) { LevelMakeSceneModule::onSceneLoaded(name); });
    // --edited-levels: the levels saved by the editor come before the shipped ones.
    if (hasSwitch("--edited-levels")) level::setEditedFolder(eng::dataDir() + "/StreamingAssets/out");
    // --no-tutorial: tests and tools play as a player who has seen the tutorial.
    if (hasSwitch("--no-tutorial")) lessons::setEnabled(false);
    // --box2d-balls: volleys fly in Box2D, to compare play with the ball stepper's.
    if (hasSwitch("--box2d-balls")) eng::Physics::get()->setSweptBallsAbove(-1);
  });
  // --debug: the DEBUG button whatever the configuration says, the framework's debug text,
  // the file log, the console and the desktop host's simulated adverts.
  eng::App::onInit([] {
    if (!hasSwitch("--debug")) return;
    DesktopHost* host = desktopHost();
    if (host) host->settings.simulatedAdverts = true;
    GameDebugTools::forced = true;
    gdk_game_manager::isDebug = true;
    eng::Node* tools = GameDebugTools::place();
    // The console stops above the host's banner strip.
    if (auto* console = tools->getComponent<gdk_debugConsole>(); console && host)
      console->stripBelow = [host] { return host->settings.simulatedAdverts ? host->settings.bannerHeight : 0.0f; };
  });
  eng::World::get().onAfterSceneLoad([] {
    if (GameDebugTools::forced) GameData::gameConfig.isDebug = true;
  });
}
}  // namespace

void setUp() {
  installSystems();
  installDesktopHost();  // the store SDK layer of the desktop build
  installSwitches();
  screens::installBackKey();

  gdk_center::registerScriptCommands();
  gdk_view_managers::registerScriptCommands();
  i18n::registerScriptCommands();
  // The window's title is the game's name in the player's language.
  eng::App::onInit([] {
    eng::App::setTitle(i18n::text(i18n::tr("game.title")));
    i18n::onLanguageChanged([] { eng::App::setTitle(i18n::text(i18n::tr("game.title"))); });
  });
  registerPlatformScriptCommands();
  automation::registerGameplayCommands();
  automation::registerTreeCommand();
  automation::registerSolver();

  content::registerAll();
}

}  // namespace app
