#include "screens/hud/top_box.h"

#include "data/game_data.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/text_table.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/endless.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "platform/sdk_manager.h"
#include "screens/endless_play.h"
#include "screens/hud/tool_effect.h"

int TopButtonModule::getIntImgBg() const { return GameData::curLight(); }

int TopBox::getIntImgBg() { return GameData::curLight(); }
void TopBox::setImgBg(int index) { GameData::setCurLight(index); }

void TopBox::OnPauseClick() {
  hud::click();
  gdk_game_manager::showPanel(PanelID::STOPLAYER);
  SDKManager::Instance().ShowInters();
}

void TopBox::OnStoreClick() {
  hud::click();
  // The skin store comes with its own screen; until it is there the button stays quiet.
  if (!eng::World::get().hasTemplate(PanelID::SHOP)) return;
  gdk_game_manager::showPanel(PanelID::SHOP);
  SDKManager::Instance().ShowInters();
}

void TopBox::OnPropClick() {
  hud::click();
  gdk_game_manager::showPanel(PanelID::PROP);
  SDKManager::Instance().ShowInters();
}

void TopBox::OnLightClick() {
  hud::click();
  const int next = getIntImgBg() == 1 ? 0 : 1;
  gp::send<int>(gp::ev::CHOICE_GAME_BG, next);
  setImgBg(next);
}

void TopBox::OnLevelStartClick() {
  hud::click();
  if (gp::module<BallFindWayModule>().volleyInFlight) {
    const double now = eng::Time::unscaledTime();
    if (restartAsked_ < 0 || now - restartAsked_ > kConfirmSeconds) {
      restartAsked_ = now;
      gdk_game_manager::message(i18n::tr("hud.restartAgain"));
      return;
    }
  }
  restartAsked_ = -1;
  // An endless or daily board has no level to preview: a new game of the mode starts at once.
  if (endless::active()) return endless_play::again();
  gdk_game_manager::showPanel(PanelID::YULAN);
}
