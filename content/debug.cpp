// The developer panel's templates and the --debug switch that turns the developer tools on.
#include <algorithm>

#include "content.h"
#include "data/game_data.h"
#include "debug/debug_templates.h"
#include "debug/game_debug.h"
#include "engine/app.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"

namespace content {

void registerDebug() {
  registerDebugTemplates();
  // "--debug": the DEBUG button whatever the configuration says, the framework's debug text,
  // the file log and the console.
  eng::App::onInit([] {
    eng::App* app = eng::App::current();
    if (!app) return;
    const auto& extra = app->options().extra;
    if (std::find(extra.begin(), extra.end(), "--debug") == extra.end()) return;
    GameDebugTools::forced = true;
    gdk_game_manager::isDebug = true;
    GameDebugTools::place();
  });
  eng::World::get().onAfterSceneLoad([] {
    if (GameDebugTools::forced) GameData::gameConfig.isDebug = true;
  });
}

}  // namespace content
