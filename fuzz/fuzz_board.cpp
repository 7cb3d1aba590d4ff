// Fuzzes a level file all the way to a board in play: the last byte picks a board tool, the
// rest is the level file. Text the level reader refuses ends there (fuzz_level checks its
// errors); a level it accepts is built into a real board from the game's own templates,
// shown, given a turn start, the tool, and two more turn starts with the win test between
// them. Nothing may crash, leak, overflow or log an engine error on the way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content_gameplay.h"
#include "engine/app.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/process_state.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/gdk_module.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/level_data.h"
#include "gameplay/module_table.h"

namespace {
int g_errors = 0;
std::string g_lastError;

void frames(int n) {
  for (int i = 0; i < n; ++i) eng::runFrame(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  eng::Log::subscribe([](eng::LogLevel lv, const std::string& text) {
    if (lv != eng::LogLevel::Error) return;
    ++g_errors;
    g_lastError = text;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size - 1);
  LevelData level;
  try {
    level = level::parse(text, "Level/Level_1_cfg.json");
  } catch (const eng::Error&) {
    return 0;
  }
  static const std::string* const kTools[] = {nullptr, &gp::ev::DOWNMENUE_LIMATE20, &gp::ev::DOWNMENUE_LIMATELINE,
                                              &gp::ev::DOWNMENUE_ELIMATEEFF2, &gp::ev::FUHUO_BOMB3};
  const std::string* tool = kTools[data[size - 1] % 5];

  eng::ProcessState::reset();
  gdk_module_manger::setModuleTable(gp::gameplayModules());
  eng::Tween::install();
  eng::Physics::install();
  content::registerBricks();
  content::registerItems();
  content::registerEffects();
  level::setTestLevel(1, level);
  // What the play screen's HUD hears from the board (nobody else is here to listen).
  gp::Listeners hud;
  for (const std::string* e :
       {&gp::ev::SHOW_PLAY_DANGER, &gp::ev::HIDE_PLAY_DANGER, &gp::ev::GAME_OVER_DAOJU, &gp::ev::GAME_WIN,
        &gp::ev::SHOW_PLAY_MENU, &gp::ev::SHOW_PLAY_RECORD, &gp::ev::GAME_ALLBALL_BACK, &gp::ev::GAME_SHOOT_OUT})
    hud.on(*e, [] {});
  g_errors = 0;
  auto* board = eng::World::get().sceneRoot().createChild("EnemyBox")->addComponent<EnemyBox>();
  frames(1);
  board->onShowEvent(1);
  frames(2);
  gp::send(gp::ev::GAME_SHOOP_START);
  frames(2);
  if (tool) gp::send(*tool);
  frames(2);
  gp::send(gp::ev::GAME_SHOOP_START);
  frames(32);  // the win test runs half a second after a turn start
  gp::send(gp::ev::GAME_SHOOP_START);
  frames(2);
  level::clearTestLevel();
  hud.clear();
  eng::ProcessState::reset();
  if (g_errors) {
    std::fprintf(stderr, "a level the reader accepted logged an error on the board: %s\n", g_lastError.c_str());
    std::abort();
  }
  return 0;
}
