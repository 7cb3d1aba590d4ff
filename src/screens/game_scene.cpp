/*
 * Drives the play scene by events. Outside endless play the scene root opens the level preview
 * panel; after that, events mark each phase and GameCtolBox answers by switching HUD nodes,
 * opening result panels or passing the level number to the EnemyBox. Listeners are registered in
 * OnLoad, the starting look is applied in OnStart, and UnLoad drops the listeners. GameBgBox
 * follows the same cycle for the background picture. Node pointers are optional: a null one is
 * skipped.
 */
#include "screens/game_scene.h"

#include "data/game_data.h"
#include "engine/activity.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/template_kit.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/endless.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_progress.h"
#include "gameplay/gp_shape.h"
#include "screens/debug_entry.h"
#include "screens/end_panels.h"
#include "screens/endless_replay.h"
#include "screens/hud/quick_panel.h"

void GameScene::OnStart() {
  addDebugEntry();
  // Opened straight from the command line, no level was chosen: play the first one.
  // Endless and daily play start on their own (EndlessBox), with no level to preview.
  if (endless::active()) return;
  if (gp::selectedLevel() < 1) gp::setSelectedLevel(1);
  gdk_game_manager::showPanel(PanelID::YULAN);
}

// ---- GameCtolBox

void GameCtolBox::show(eng::Node* n, bool on) {
  if (n) n->setActive(on);
}

// A node with a DownBox component is told to show or hide through its own events; a plain node is
// simply switched on or off.
void GameCtolBox::showDown(bool on) {
  if (!downBox) return;
  if (auto* d = downBox->getComponent<DownBox>())
    on ? d->onShowEvent() : d->onHideEvent();
  else
    downBox->setActive(on);
}

void GameCtolBox::showMenu() {
  show(menuBox, true);
  show(sliderBox, false);
  showDown(false);
}

void GameCtolBox::showSlider() {
  show(sliderBox, true);
  show(menuBox, false);
  showDown(false);
}

void GameCtolBox::showRecord() {
  showDown(true);
  show(sliderBox, false);
  show(menuBox, false);
}

// Each of the three play-phase events shows one box and hides the other two, so a new phase needs
// no hide event first. HIDE_PLAY_MENU hides the menu without showing a replacement.
void GameCtolBox::OnLoad() {
  events_.on(gp::ev::SHOW_PLAY_MENU, [this] { showMenu(); });
  events_.on(gp::ev::SHOW_PLAY_SLIDER, [this] { showSlider(); });
  events_.on(gp::ev::SHOW_PLAY_RECORD, [this] { showRecord(); });
  events_.on(gp::ev::HIDE_PLAY_MENU, [this] { show(menuBox, false); });
  events_.on(gp::ev::SHOW_PLAY_DANGER, [this] { show(dangerBgBox, true); });
  events_.on(gp::ev::HIDE_PLAY_DANGER, [this] { show(dangerBgBox, false); });
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int level) {
    if (auto* board = enmeyBox ? enmeyBox->getComponent<EnemyBox>() : nullptr) board->onShowEvent(level);
  });
  // Value 1 shows the speed-up indicator, 2 hides it, and other values leave it as it is.
  events_.on<int>(gp::ev::GAME_QUICKBG, [this](int v) {
    if (v == 1) showQuick(true);
    if (v == 2) showQuick(false);
  });
  events_.on(gp::ev::GAME_OVER_DAOJU, [] { gdk_game_manager::showPanel(PanelID::USEDAOJU); });
  // Endless play has its own game-over panel (EndlessBox).
  events_.on(gp::ev::GAME_OVER_END, [] {
    if (!endless::active()) gdk_game_manager::showPanel(PanelID::GAMEEND);
  });
  events_.on(gp::ev::GAME_WIN, [] { gdk_game_manager::showPanel(PanelID::GAMEPASS); });
  pauseListener_ = eng::addPauseListener([this](bool paused) {
    if (paused) onBackground();
  });
}

void GameCtolBox::onBackground() {
  // A watched replay opens the pause panel only where its game did.
  if (endless_replay::playing()) return;
  // The visible recall box is the sign that a volley is in flight. An open pause panel also ends
  // the call, so losing focus twice does not stack a second one.
  if (StopPanel::isOpen() || !downBox || !downBox->activeInHierarchy()) return;
  gdk_game_manager::showPanel(PanelID::STOPLAYER);
  endless_replay::notePanel(PanelID::STOPLAYER);
}

void GameCtolBox::OnStart() {
  showDown(false);
  show(menuBox, false);
  show(sliderBox, false);
  show(dangerBgBox, false);
  showQuick(false);
}

// Without a QuickPanel component the node is just switched, with no blinking.
void GameCtolBox::showQuick(bool on) {
  auto* q = qucikBox ? qucikBox->getComponent<QuickPanel>() : nullptr;
  if (!q) return show(qucikBox, on);
  on ? q->show() : q->hide();
}

// The pause listener is registered with the engine, not with events_, so it needs its own removal.
// Both kinds of callback capture this and must not outlive the box.
void GameCtolBox::UnLoad() {
  events_.clear();
  eng::removePauseListener(pauseListener_);
}

// ---- GameBgBox

void GameBgBox::OnLoad() {
  if (!bg) bg = node()->getComponent<eng::Image>();
  events_.on<int>(gp::ev::CHOICE_GAME_BG, [this](int i) { setBg(i); });
}

void GameBgBox::OnStart() { setBg(gp::lightIndex()); }
void GameBgBox::UnLoad() { events_.clear(); }

std::string GameBgBox::getImgBg() { return getIntImgBg() != 0 ? "UI/d2" : "UI/d1"; }
int GameBgBox::getIntImgBg() { return gp::lightIndex(); }

// Any index other than 1 selects entry 0, which keeps the array access in range: index 5 gives
// "UI/d1" and the navy fallback colour.
void GameBgBox::setBg(int index) {
  if (!bg) return;
  // Without the picture the two looks are a deep navy and a dusk violet.
  kit::showSprite(bg, eng::Resources::trySprite(bgs[index == 1 ? 1 : 0]),
                  index == 1 ? eng::Color::rgb255(58, 36, 94) : eng::Color::rgb255(18, 24, 48));
}
