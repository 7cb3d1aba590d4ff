/*
 * Turns level milestones into analytics events, each carrying the current level as text. Entering
 * a level starts a game event in GameManager; the pass, first-pass, fail and pause senders end it
 * before they report level and stars, while a tool report leaves it alone. Level and stars are
 * read through PlatformHooks at the moment of sending, so a level chosen between entering and
 * ending would make the end name a different level than the start.
 */
#include "platform/level_info_box_module.h"

#include "engine/error.h"
#include "platform/advans_box_moudle.h"
#include "platform/game_manager_platform.h"
#include "platform/platform_hooks.h"

namespace {
std::string levelText() { return std::to_string(PlatformHooks::selectIndex()); }
std::string starsText() { return std::to_string(PlatformHooks::currentStars()); }
void levelAndStars(const CustomModel& m) {
  GameManager::endGameEvent(PlatformHooks::selectIndex());
  GameManager::sendCustomEvent(m, std::vector<std::string>{levelText(), starsText()});
}
}  // namespace

void LevelInfoBoxModule::sendCustomEvent() {
  // The gate is looked up before anything is sent, so a missing module raises the error with no
  // start event or ENTER_GAME left behind.
  auto* gate = GDK::ModuleManger.Module<AdvansBoxMoudle>();
  if (!gate) throw eng::Error("AdvansBoxMoudle is not in the module table");
  gate->OnEnterGame();
  GameManager::startGameEvent(PlatformHooks::selectIndex());
  GameManager::sendCustomEvent(CustomEventID::ENTER_GAME, std::vector<std::string>{levelText()});
}

void LevelInfoBoxModule::sendPassCustomEvent() { levelAndStars(CustomEventID::PASS_GAME); }
void LevelInfoBoxModule::sendFirstPassCustomEvent() { levelAndStars(CustomEventID::FIRST_PASS_GAME); }
void LevelInfoBoxModule::sendFailCustomEvent() { levelAndStars(CustomEventID::FAILED_GAME); }
void LevelInfoBoxModule::sendPauseCustomEvent() { levelAndStars(CustomEventID::PAUSE_GAME); }

void LevelInfoBoxModule::sendUseToolCustomEvent(const std::string& toolID) {
  GameManager::sendCustomEvent(CustomEventID::USETOOL_GAME, std::vector<std::string>{levelText(), toolID});
}
