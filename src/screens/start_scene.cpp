#include "screens/start_scene.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/game_manager.h"
#include "engine/log.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_scene_manager.h"
#include "gameplay/endless.h"
#include "gameplay/gp_modules.h"
#include "gameplay/level_data.h"
#include "platform/advans_box_moudle.h"
#include "platform/level_info_box_module.h"
#include "platform/sdk_manager.h"
#include "screens/debug_entry.h"
#include "screens/screen_links.h"

namespace {
const std::string kWho = "LevelInfoBox";
}

void StartScene::OnStart() {
  eng::Log::info("StartScene OnStart!");
  endless::clear();
  // The start-up opens the lobby without entering it in the scene history; the lobby enters
  // itself, so that "back" from a level or the map lands here instead of replaying the start-up.
  auto& history = gdk_scene_manager::sceneList;
  if (history.empty() || history.back() != SceneID::START) {
    history.erase(std::remove(history.begin(), history.end(), SceneID::START), history.end());
    history.push_back(SceneID::START);
  }
  // The advert service listens for the back key: in the lobby it asks the host's exit question.
  SDKManager::Instance();
  addDebugEntry();
  eng::Log::info("StartScene 完成!");
  eng::Log::info("StartScene 完成!1");
}

void StartScene::playCurrentLevel() {
  // The highest unlocked level that ships: past the last level file the newest one is replayed.
  GameData::setSelectIndex(level::lastPlayableUpTo(GameData::index()));
  gdk_game_manager::loadScene(SceneID::PLAY);
}

void LevelInfoBox::OnStart() {
  eng::Log::info("LevelInfoBox:" + node()->name());
  eng::Log::info("LevelInfoBox OnStart!");
}

void LevelInfoBox::OnSettingClick() {
  screens::click();
  screens::showPanelIfBuilt(PanelID::SETTING, kWho);
}

void LevelInfoBox::OnPlayClick() {
  screens::click();
  GameData::setSelectIndex(level::lastPlayableUpTo(GameData::index()));
  gp::module<LevelInfoBoxModule>().sendCustomEvent();
  gdk_game_manager::loadScene(SceneID::PLAY);
  screens::bannerAndInters();
}

void LevelInfoBox::OnDailyClick() {
  screens::click();
  if (!screens::showPanelIfBuilt(PanelID::DAYLY, kWho)) return;
  screens::bannerAndInters();
  gdk_runTime::setTimeOut(
      [] {
        gp::module<AdvansBoxMoudle>().PlayAD(
            Advans::XPSIGN, "2", [] {}, [] {});
      },
      kSignAdDelay);
}

void LevelInfoBox::OnLevelClick() {
  screens::click();
  gdk_game_manager::loadScene(SceneID::SELECT);
  screens::bannerAndInters();
}

void LevelInfoBox::OnStoreClick() {
  screens::click();
  if (!screens::showPanelIfBuilt(PanelID::SHOP, kWho)) return;
  screens::bannerAndInters();
}

void LevelInfoBox::OnShopClick() {
  screens::click();
  screens::showPanelIfBuilt(PanelID::DIAMONDSHOP, kWho);
}
