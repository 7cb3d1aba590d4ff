#include "screens/end_panels.h"

#include <algorithm>

#include "data/economy.h"
#include "data/game_manager.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_ids.h"
#include "framework/text_table.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/level_data.h"
#include "gameplay/score_box.h"
#include "platform/advans_box_moudle.h"
#include "platform/level_info_box_module.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_manager.h"
#include "platform/velsk_interface.h"
#include "screens/endless_play.h"
#include "screens/game_scene_module.h"
#include "screens/level_scene_module.h"

namespace {

LevelInfoBoxModule& analytics() { return gp::module<LevelInfoBoxModule>(); }
AdvansBoxMoudle& adverts() { return gp::module<AdvansBoxMoudle>(); }
void click() { gdk_game_manager::PlaySound(AudioID::click); }
void banner() { SDKManager::Instance().ShowBanner("0"); }
void inters() { SDKManager::Instance().ShowInters(); }

/// Closes the panel on `ref` if it is still there (advert and video results come later).
template <class P>
void closeIfAlive(const eng::NodeRef& ref) {
  if (eng::Node* n = eng::lock(ref))
    if (auto* p = n->getComponent<P>()) p->close();
}

/// Back to the scene before the game scene, and the panel goes.
template <class P>
std::function<void()> backAndClose(eng::Node* panel) {
  // The scene goes back even when the panel is already gone; just the closing depends on the weak
  // reference.
  return [ref = panel->weak()] {
    gdk_game_manager::blackScene();
    closeIfAlive<P>(ref);
  };
}

/// The level again (or the next one, once selectIndex moved): the level start panel starts
/// it at once.
void startLevelAgain() {
  if (endless::active()) return endless_play::again();
  gp::send(gp::ev::HIDE_PLAY_DANGER);
  gdk_game_manager::showPanel(PanelID::YULAN);
}

}  // namespace

void endpanels::installStarSource() {
  // The module is looked up at each call, so the source may be installed before the score module
  // exists; until then the answer is 0 stars.
  PlatformHooks::currentStars = [] {
    auto* score = GDK::ModuleManger.Module<ScoreBoxModule>();
    return score ? score->getIntStarLevel() : 0;
  };
}

// ---- UseDaoju

void UseDaoju::OnStart() {
  // Without an advert network there is no video to revive by; the coin button takes the middle
  // of the place the two buttons shared.
  if (btnAd && !SDKManager::HasAdverts()) {
    btnAd->setActive(false);
    if (btnDiamond) {
      eng::Node* coin = btnDiamond->node();
      const float y = (coin->localPosition().y + btnAd->localPosition().y) / 2;
      coin->setLocalPosition(coin->localPosition().x, y);
    }
  }
  const int used = gp::module<GameSceneModule>().revivesUsed;
  const auto next = economy::revivePrice(used);
  price_ = next.value_or(0);
  eng::Text* label = nullptr;
  if (btnDiamond && !btnDiamond->node()->children().empty())
    label = btnDiamond->node()->children().front()->getComponent<eng::Text>();
  if (!next) {
    // The level's revives are used up: only giving up is left.
    if (btnDiamond) btnDiamond->interactable = false;
    if (label) i18n::bind(label, i18n::tr("revive.none"));
    if (btnAd) btnAd->setActive(false);
    if (priceText) i18n::bind(priceText, i18n::tr("revive.left", {{"n", 0}}));
    return;
  }
  const int left = static_cast<int>(GameData::economy.revivePrices.size()) - used;
  if (priceText) i18n::bind(priceText, i18n::tr("revive.left.price", {{"n", left}, {"p", price_}}));
  if (label) i18n::bind(label, i18n::tr("revive.coins", {{"n", price_}}));
  if (!btnDiamond || GameData::coin() >= price_) return;
  btnDiamond->interactable = false;
  if (label) i18n::bind(label, i18n::tr("revive.short"));
}

void UseDaoju::revive() {
  if (!beginLeave()) return;
  gp::module<GameSceneModule>().revivesUsed += 1;
  gp::send(gp::ev::FUHUO_BOMB3);
  analytics().sendUseToolCustomEvent(ToolsID::TOOL_ELIMATE3LINE);
  close();
}

void UseDaoju::onDiamondClick() {
  if (isLeaving()) return;
  click();
  if (price_ <= 0) return;  // no revive left
  if (!GameManager::spendCoin(price_)) {
    gdk_game_manager::showPanel(PanelID::DIAMONDSHOP);
    return;
  }
  revive();
}

void UseDaoju::onAdClick() {
  if (isLeaving()) return;
  eng::Log::info("OnAdClick:播放视频广告--复活");
  click();
  // The handler is set before the video is requested, so the result finds it. The exit stays
  // unclaimed meanwhile: a video broken off early leaves the coin and close buttons usable.
  VelskInterface::Instance().OnRewardVideo = [ref = node()->weak()](const std::string& code) {
    if (!rewardVideoWatched(code)) return;
    eng::Node* n = eng::lock(ref);
    auto* p = n ? n->getComponent<UseDaoju>() : nullptr;
    if (!p) return;  // the panel is gone: the level was left meanwhile
    p->revive();
  };
  SDKManager::Instance().ShowReward();
}

void UseDaoju::onCloseClick() {
  if (!beginLeave()) return;
  click();
  // Endless play ends with its own game-over panel, which keeps the records (EndlessBox).
  if (endless::active())
    gp::send(gp::ev::GAME_OVER_END);
  else
    gdk_game_manager::showPanel(PanelID::GAMEEND);
  close();
}

// ---- GameEndPanel

void GameEndPanel::OnStart() {
  economy::recordLoss();
  gdk_game_manager::PlaySound(AudioID::failed);
  analytics().sendFailCustomEvent();
}

void GameEndPanel::onLobbyClick() {
  if (!beginLeave()) return;
  click();
  // The same callback is passed twice, so whichever of the two PlayAD runs, the player gets back
  // to the previous scene.
  auto back = backAndClose<GameEndPanel>(node());
  adverts().PlayAD(Advans::XPSBBACK, GameManager::getAdType(), back, back);
}

void GameEndPanel::onRestartClick() {
  if (!beginLeave()) return;
  click();
  // The first callback plays the level again; the second one given to PlayAD returns to the
  // previous scene instead.
  auto done = [ref = node()->weak()] {
    analytics().sendCustomEvent();
    startLevelAgain();
    closeIfAlive<GameEndPanel>(ref);
  };
  adverts().PlayAD(Advans::XPSBREPLAY, GameManager::getAdType(), done, backAndClose<GameEndPanel>(node()));
}

// ---- GamePassPanel

void GamePassPanel::hideStars() {
  for (eng::Image* img : starImgs)
    if (img) img->node()->setActive(false);
}

void GamePassPanel::OnLoad() { hideStars(); }

void GamePassPanel::popStar(int i) {
  eng::Image* img = starImgs[static_cast<size_t>(i)];
  if (!img) return;
  eng::Node* star = img->node();
  // Star i waits i * 0.2 s: the three start at 0, 0.2 and 0.4 s, and each has finished its 0.1 s
  // growth before the next begins. The scale is zeroed before the star is activated, so it never
  // flashes at its old size.
  gdk_runTime::setTimeOut(
      [ref = star->weak()] {
        eng::Node* s = eng::lock(ref);
        if (!s) return;  // the panel closed before this star's turn
        s->setLocalScale(0);
        s->setActive(true);
        eng::Tween::scale(s, kStarScale, kStarGrow);
      },
      kStarStep * static_cast<float>(i));
}

void GamePassPanel::OnStart() {
  banner();
  inters();
  const int level = GameData::selectIndex();
  if (levelText) i18n::bind(levelText, i18n::tr("pass.level", {{"n", level}}));
  onceEffect = false;

  // The unlock, the best stars, the star total and what the win pays are saved as one change.
  auto& score = gp::module<ScoreBoxModule>();
  const int stars = std::clamp(score.getIntStarLevel(), 0, 3);
  const economy::WinResult won = economy::recordWin(level, stars, score.bricksBroken);
  const int best = won.best;
  if (coinText) {
    if (won.pay.bonus > 0)
      i18n::bind(coinText, i18n::tr("pass.coins.bonus", {{"n", won.pay.total()}, {"b", won.pay.bonus}}));
    else
      i18n::bind(coinText, i18n::tr("pass.coins", {{"n", won.pay.total()}}));
  }

  hideStars();
  for (int i = 0; i < stars; ++i) popStar(i);

  analytics().sendPassCustomEvent();
  if (best <= 0) analytics().sendFirstPassCustomEvent();
}

void GamePassPanel::onNextClick() {
  if (onceEffect || isLeaving()) return;
  onceEffect = true;
  click();
  const int level = GameData::selectIndex();
  // After the last level, and after the last level that ships so far, the next one is not
  // there yet: an empty board would count as a free win.
  if (level == GameManager::getMaxLevelNum() || !level::exists(level + 1)) {
    gdk_game_manager::message(i18n::tr("toast.moreLevels"));
    return;
  }
  beginLeave();
  banner();
  if (level < GameData::index()) GameData::setSelectIndex(level + 1);
  analytics().sendCustomEvent();
  gdk_game_manager::showPanel(PanelID::YULAN);
  close();
}

void GamePassPanel::onRestartClick() {
  if (!beginLeave()) return;
  click();
  auto done = [ref = node()->weak()] {
    analytics().sendFailCustomEvent();
    startLevelAgain();
    closeIfAlive<GamePassPanel>(ref);
  };
  adverts().PlayAD(Advans::XPGGREPLAY, GameManager::getAdType(), done, backAndClose<GamePassPanel>(node()));
  banner();
}

void GamePassPanel::onLobbyClick() {
  if (!beginLeave()) return;
  click();
  banner();
  inters();
  gdk_game_manager::blackScene();
  close();
}

// ---- StopPanel

namespace {
int openPauses = 0;
}  // namespace

bool StopPanel::isOpen() { return openPauses > 0; }

void StopPanel::OnLoad() {
  holding_ = true;
  ++openPauses;
  eng::Time::setPaused(true);
}

void StopPanel::release() {
  if (!holding_) return;
  holding_ = false;
  if (--openPauses == 0) eng::Time::setPaused(false);
}

void StopPanel::UnLoad() { release(); }

void StopPanel::close() {
  release();
  EndPanel::close();
}

void StopPanel::onLobbyClick() {
  if (!beginLeave()) return;
  click();
  auto back = backAndClose<StopPanel>(node());
  adverts().PlayAD(Advans::XPZTBACK, GameManager::getAdType(), back, back);
  analytics().sendPauseCustomEvent();
  banner();
  inters();
}

void StopPanel::onRestartClick() {
  if (!beginLeave()) return;
  click();
  inters();
  analytics().sendPauseCustomEvent();
  analytics().sendCustomEvent();
  startLevelAgain();
  close();
}

// No event goes to the board here: closing the panel is all that continuing takes.
void StopPanel::onContinueClick() {
  if (!beginLeave()) return;
  click();
  close();
  banner();
  inters();
}
