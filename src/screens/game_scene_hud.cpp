/*
 * Runs the controls of the play screen: tool buttons, the aiming slider, the speed-up indicator,
 * the top bar, the level label and the tool list. A tool press goes through act() to pay(), and
 * once stock or coins have covered it, applyTool sends the tool's event to the board. When neither
 * suffices, the confirm panel opens, and a video watched to the end reaches applyTool without
 * going through pay(). The menu and slider boxes do not switch each other; they send events that
 * the HUD switchboard answers.
 */
#include "screens/game_scene_hud.h"

#include <cfenv>
#include <cmath>

#include "data/game_data.h"
#include "data/game_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_shape.h"
#include "gameplay/muzzle.h"
#include "platform/level_info_box_module.h"
#include "platform/sdk_manager.h"
#include "platform/velsk_interface.h"
#include "screens/game_scene_module.h"

namespace {

void click() { gdk_game_manager::PlaySound(AudioID::click); }

/// A tool's effect on the board, and its analytics line.
void applyTool(int tool) {
  // A tool without a board event does nothing at all: no sound, no event and no analytics.
  const RewardInfo r = rewards::info(tool);
  if (r.boardEvent.empty()) return;
  // This tool alone has its own sound and an event that carries a number, the count of extra
  // balls.
  if (tool == rewards::kAddBalls) {
    gdk_game_manager::PlaySound(AudioID::daojuaddball);
    gp::send<int>(r.boardEvent, rewards::kExtraBalls);
  } else {
    gp::send(r.boardEvent);
  }
  if (auto* a = GDK::ModuleManger.Module<LevelInfoBoxModule>()) a->sendUseToolCustomEvent(r.analyticsId);
}

}  // namespace

int TopButtonModule::getIntImgBg() const { return GameData::curLight(); }

// ---- VideoConfirmPanel

void VideoConfirmPanel::OnNoClick() {
  click();
  node()->setActive(false);
}

void VideoConfirmPanel::OnYesClick() {
  click();
  // The panel is looked up again when the result comes, since the scene may have been left during
  // the video.
  VelskInterface::Instance().OnRewardVideo = [ref = node()->weak()](const std::string& code) {
    eng::Node* n = eng::lock(ref);
    if (auto* p = n ? n->getComponent<VideoConfirmPanel>() : nullptr) p->onVideoResult(code);
  };
  SDKManager::Instance().ShowReward();
}

void VideoConfirmPanel::onVideoResult(const std::string& code) {
  // A video that was not watched to the end leaves the panel open, so the player can try again or
  // decline.
  if (!rewardVideoWatched(code)) return;
  node()->setActive(false);
  // A watched video pays for one use: no stock and no coins change, and the once-per-turn
  // buttons stay as they are.
  applyTool(toolId);
}

// ---- GameBtnBox

void GameBtnBox::OnLoad() {
  if (!button) button = node()->getComponent<eng::Button>();
}

void GameBtnBox::OnStart() {
  // No stock entry counts as zero. Passing 0 to refresh() draws the button without reporting a
  // use.
  auto stock = gp::module<GameSceneModule>().getToolsNum(btnIndex);
  toolNum = stock ? stock->num : 0;
  refresh(0);
}

// Draws the current toolNum; a positive n also reports one use to the module, whatever its size.
// The caller must have lowered toolNum already: pay() with a stock of 1 sets it to 0, and
// refresh(1) then hides the count and reports the use.
void GameBtnBox::refresh(int n) {
  if (toolNum != 0) {
    if (shexianGO) shexianGO->setActive(false);
    if (tooltext) tooltext->setText("x" + std::to_string(toolNum));
    if (stockPill) stockPill->setActive(true);
  } else {
    if (stockPill) stockPill->setActive(false);
    if (tooltext) tooltext->setText("");
    if (shexianGO) shexianGO->setActive(true);
  }
  if (n > 0) gp::module<GameSceneModule>().OnUseTool(btnIndex);
}

// Stock goes first, then coins, then the offer of a video. With a stock of 2 the label drops to
// "x1" and no coins are taken. False means nothing was paid, so the caller must not apply the
// tool, and a once-per-turn button stays pressable.
bool GameBtnBox::pay(bool oncePerTurn) {
  if (toolNum > 0) {
    if (oncePerTurn && button) button->interactable = false;
    --toolNum;
    refresh(1);
    return true;
  }
  if (GameData::coin() >= rewards::kToolPrice) {
    if (oncePerTurn && button) button->interactable = false;
    GameManager::addCoin(-rewards::kToolPrice);
    return true;
  }
  if (videoConfirmPanel) {
    videoConfirmPanel->setActive(true);
    if (auto* v = videoConfirmPanel->getComponent<VideoConfirmPanel>()) v->SetToolId(btnIndex);
  }
  return false;
}

void GameBtnBox::act(int tool) {
  const bool once = rewards::info(tool).oncePerTurn;
  // The add-balls tool skips the click because applyTool plays a sound of its own for it.
  if (tool != rewards::kAddBalls) click();
  if (!pay(once)) return;
  applyTool(tool);
}

// The number given here decides the effect, while pay() draws on the stock of btnIndex. A button
// wired straight to one of these handlers therefore needs the matching btnIndex; press() picks the
// handler from btnIndex itself.
void GameBtnBox::OnLockClick() { act(3); }
void GameBtnBox::OnAddTenBallsClick() { act(rewards::kAddBalls); }
void GameBtnBox::OnHCastClick() { act(5); }
void GameBtnBox::OnEffect2Click() { act(6); }
void GameBtnBox::OnFiveTeiKuanClick() { act(7); }

void GameBtnBox::press() {
  switch (btnIndex) {
    case 3:
      return OnLockClick();
    case 4:
      return OnAddTenBallsClick();
    case 5:
      return OnHCastClick();
    case 6:
      return OnEffect2Click();
    case 7:
      return OnFiveTeiKuanClick();
    default:
      // An unknown index costs the player nothing; it is just logged.
      eng::Log::warning("tool button without a tool: " + std::to_string(btnIndex));
  }
}

// ---- MenuBox

void MenuBox::onEnable() {
  // pay() switches once-per-turn buttons off; these two become pressable again whenever the menu
  // is enabled.
  if (ironBtn) ironBtn->interactable = true;
  if (effectBtn) effectBtn->interactable = true;
}

void MenuBox::OnSliderClick() {
  click();
  gp::send(gp::ev::SHOW_PLAY_SLIDER);
}

// ---- SliderBox

eng::Vec2 SliderBox::target(eng::Vec2 muzpos, float v) {
  // Halves round to even, so 0.125 lands on step 12.
  const int saved = std::fegetround();
  // nearbyint follows the current rounding mode, which is shared by other code on this thread, so
  // it is set for this one call and then put back.
  std::fesetround(FE_TONEAREST);
  const int a = int(std::nearbyint(double(v) * 100));
  std::fesetround(saved);
  // Each of the 100 steps moves the target 5 units sideways at a fixed height of 30 above the
  // launch point: v = 0 gives x - 250, 0.5 gives x itself and 1 gives x + 250.
  return {muzpos.x - 250 + 5.0f * float(a), muzpos.y + 30};
}

void SliderBox::OnLoad() {
  if (shootSlider) shootSlider->onValueChanged.add([this](float v) { onValueChanged(v); });
}

// The launch point is read each time the box is enabled, and target() measures from that copy
// during the drag. Resetting the handle without notification keeps the opening of the box from
// sending an aim event.
void SliderBox::onEnable() {
  bMoveEnd = false;
  muzpos = gp::module<BallFindWayModule>().GetWordShootPos();
  // The handle starts in the middle: straight up from the launch point.
  if (shootSlider) shootSlider->setValueWithoutNotify(0.5f);
}

void SliderBox::onValueChanged(float v) {
  // The flag is cleared before the event goes out, so listeners already see the move as
  // unfinished.
  gp::module<MuzzuleBoxModule>().isEndMove = false;
  gp::send<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, target(muzpos, v));
}

void SliderBox::OnBackClick() {
  click();
  gp::send(gp::ev::SHOW_PLAY_MENU);
}

void SliderPoint::onPointerDown(eng::PointerEventData&) { gp::module<SliderBoxModule>().isTouch = true; }

// Letting go of the handle is what fires; there is no check that the slider was moved first.
void SliderPoint::onPointerUp(eng::PointerEventData&) {
  gp::module<SliderBoxModule>().isTouch = false;
  gp::send(gp::ev::GAME_SHOOT_OUT);
}

// ---- QuickPanel

void QuickPanel::show() {
  node()->setActive(true);
  if (rower) rower->setActive(true);
  blink_ = false;
  // The tween only drives the blinking: it runs for 2 s, and its end turns rower off while the
  // panel itself stays up until hide().
  tween_ = eng::Tween::integer(1, 99, 2.0f, [this](int v) { step(v); }).bind(this).onComplete([this] {
    if (rower) rower->setActive(false);
  });
}

void QuickPanel::hide() {
  node()->setActive(false);
  if (rower) rower->setActive(false);
}

void QuickPanel::step(int value) {
  // The state flips at 30, 60 and 90. If each value arrives once, rower goes on at 30, off at 60
  // and on again at 90, until the tween completes.
  if (value % 30 == 0) blink_ = !blink_;
  if (rower) rower->setActive(blink_);
}

// ---- TopBox

int TopBox::getIntImgBg() { return GameData::curLight(); }
void TopBox::setImgBg(int index) { GameData::setCurLight(index); }

void TopBox::OnPauseClick() {
  click();
  gdk_game_manager::showPanel(PanelID::STOPLAYER);
  SDKManager::Instance().ShowInters();
}

void TopBox::OnStoreClick() {
  click();
  // The skin store comes with its own screen; until it is there the button stays quiet.
  if (!eng::World::get().hasTemplate(PanelID::SHOP)) return;
  gdk_game_manager::showPanel(PanelID::SHOP);
  SDKManager::Instance().ShowInters();
}

void TopBox::OnPropClick() {
  click();
  gdk_game_manager::showPanel(PanelID::PROP);
  SDKManager::Instance().ShowInters();
}

void TopBox::OnLightClick() {
  click();
  // Look 1 becomes 0, and any other becomes 1. The event is sent before the look is stored, so
  // listeners should use the number it carries rather than the stored one.
  const int next = getIntImgBg() == 1 ? 0 : 1;
  gp::send<int>(gp::ev::CHOICE_GAME_BG, next);
  setImgBg(next);
}

void TopBox::OnLevelStartClick() {
  click();
  gdk_game_manager::showPanel(PanelID::YULAN);
}

// ---- LevelBox

void LevelBox::OnLoad() {
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int) { refresh(); });
}

void LevelBox::OnStart() { refresh(); }
void LevelBox::UnLoad() { events_.clear(); }

// A levelType other than 0 or 1 leaves the label's text as it is.
void LevelBox::refresh() {
  if (!text) return;
  const std::string level = std::to_string(GameData::index());
  if (levelType == 0) text->setText("LEVEL:" + level);
  if (levelType == 1) text->setText("关卡:" + level);
}

// ---- PropPanel

PropModel PropPanelModule::GetPropInfo_Chinese(int index) {
  // Rows follow the same order as the English table, so one index names the same tool in both. An
  // index outside 0 to 4 gives an empty model.
  static const PropModel rows[] = {
      {"闪", "降低所有砖块20%的耐用性."}, {"增加", "增加10个球."},        {"消除", "消除底部一排砖."},
      {"x2", "球造成的伤害x2."},          {"铁砖", "在底部放置5个铁砖."},
  };
  return index >= 0 && index < 5 ? rows[index] : PropModel{};
}

PropModel PropPanelModule::GetPropInfo(int index) {
  static const PropModel rows[] = {
      {"Flash", "Reduce the durability of all bricks by 20 points."},
      {"Add", "In this level , add 10 balls."},
      {"Eliminate", "Eliminate the bottom row of bricks."},
      {"x2", "In this turn ,the ball deals damage x2."},
      {"Iron brick", "In this turn ,set 5 iron blocks at the bottom."},
  };
  return index >= 0 && index < 5 ? rows[index] : PropModel{};
}

void PropItem::fill(const std::string& sprite, const PropModel& m) {
  if (textName) textName->setText(m.propName);
  if (textDes) textDes->setText(m.des);
  if (image) {
    image->setSprite(eng::Resources::trySprite(sprite));
    // The native size is taken only when a picture was found; otherwise the image keeps its
    // laid-out size.
    if (image->sprite()) image->setNativeSize();
  }
}

void PropPanel::OnLoad() {
  if (rowItemBox) rowItemBox->setActive(true);
  if (scrollContent) {
    // Rows already in the content are removed first, so they do not appear beside the five made
    // here.
    for (auto& c : scrollContent->children()) c->destroy();
    for (int i = 0; i < 5; ++i) {
      eng::NodePtr row = eng::World::get().instantiate(kRowPath);
      // All rows come from the same template, so if one cannot be made the others are not tried.
      if (!row) break;
      row->setName("PropItem" + std::to_string(i));
      eng::Node* r = scrollContent->addChild(row);
      // When sp has fewer than five names, the remaining rows still get their texts, with an empty
      // picture name.
      if (auto* item = r->getComponent<PropItem>())
        item->fill(i < int(sp.size()) ? sp[size_t(i)] : "", PropPanelModule::GetPropInfo_Chinese(i));
    }
  }
  if (rowItemBox) rowItemBox->setActive(false);
}

void PropPanel::OnCloseClick() {
  click();
  close();
  SDKManager::Instance().ShowBanner("0");
  SDKManager::Instance().ShowInters();
}
