// The level end panels: the revive offer "UserDaojuLayer", the failure panel "GameEndLayer",
// the pass panel "GamePass" and the pause panel "StopLayer". Each is a dark rounded card with
// a title ribbon, popping in on the panel layer above its dimming mask.
#include "screens/end_panels.h"

#include "content.h"
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "widgets.h"

namespace content {
namespace {

const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);

/// A wide labelled button with an icon at its left end. The label stays the first child.
eng::Node* iconButton(eng::Node* parent, const std::string& name, const i18n::Words& text, const std::string& sprite,
                      eng::Color fallback, const std::string& icon, eng::Vec2 at, std::function<void()> onClick) {
  // The caption is created inside button(), before the icon is added, which is what keeps it the
  // first child.
  eng::Node* b = button(parent, name, text, {320, 100}, sprite, fallback, std::move(onClick));
  place(b, at.x, at.y);
  // The icon is 56 wide and centred at -112, so its right edge is at -112 + 28 = -84. The caption
  // gets that edge as its limit; a moved or resized icon needs a new value here.
  captionBeside(b, -84);
  eng::Node* i = place(b->createChild("Icon"), -112, 2);
  i->setSize({56, 56});
  // The icon takes no pointer hits, so a tap on it still reaches the button underneath.
  spriteImage(i, icon, {1, 1, 1, 1})->raycastTarget = false;
  return b;
}

// Builds the revive offer with two ways to go on, coins or a video, and two ways to decline. The
// handlers capture p raw, which works because the component sits on the root that carries the
// buttons.
void buildUseDaoju(eng::Node& root) {
  const eng::Vec2 size{600, 660};
  panelCard(root, size, i18n::tr("revive.title"));
  auto* p = root.addComponent<UseDaoju>();
  textLabel(&root, "Tip", i18n::tr("revive.tip"), 32, {0, 170}, {520, 60}, kSoft);
  textLabel(&root, "Tip2", i18n::tr("revive.tip2"), 26, {0, 120}, {520, 44}, {1, 1, 1, 0.7f});
  // Created empty; its words come from the panel component through priceText.
  p->priceText = textLabel(&root, "ReviveLeft", std::string(), 26, {0, 76}, {520, 40}, kGold);

  // The coin button's label is the price of the next revive (set when the panel opens).
  eng::Node* coin =
      iconButton(&root, "btnDiamond", i18n::tr("revive.coins", {{"n", 0}}), "UI/Common/btn_orange",
                 eng::Color::rgb255(240, 150, 50), "UI/Common/common_zs", {0, 0}, [p] { p->onDiamondClick(); });
  // The panel keeps the coin offer as its Button component but the video offer, just below, as a
  // whole node, so the two fields are not handled alike.
  p->btnDiamond = coin->getComponent<eng::Button>();
  p->btnAd = iconButton(&root, "btnAd", i18n::tr("revive.video"), "UI/Common/btn_green",
                        eng::Color::rgb255(60, 190, 110), "UI/Common/icon_video", {0, -120}, [p] { p->onAdClick(); });
  eng::Node* no = button(&root, "BtnGiveUp", i18n::tr("revive.giveUp"), {200, 72}, "UI/Common/btn_grey",
                         eng::Color::rgb255(120, 124, 140), [p] { p->onCloseClick(); });
  place(no, 0, -245);
  // The cross and the give-up button run the same handler, so both count as declining the revive.
  cornerClose(root, "BtnClose", size, [p] { p->onCloseClick(); });
}

// This card has no corner cross: the player leaves it by restarting or by going back to the lobby.
// The buttons are 100 high and 130 apart, which leaves 30 between them.
void buildGameEnd(eng::Node& root) {
  const eng::Vec2 size{600, 580};
  panelCard(root, size, i18n::tr("fail.title"));
  auto* p = root.addComponent<GameEndPanel>();
  textLabel(&root, "Tip", i18n::tr("fail.tip"), 36, {0, 140}, {520, 60}, kSoft);
  textLabel(&root, "Tip2", i18n::tr("fail.tip2"), 26, {0, 88}, {520, 44}, {1, 1, 1, 0.7f});
  iconButton(&root, "BtnRestart", i18n::tr("common.restart"), "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110),
             "UI/Common/icon_restart", {0, -30}, [p] { p->onRestartClick(); });
  iconButton(&root, "BtnLobby", i18n::tr("common.back"), "UI/Common/btn_blue", eng::Color::rgb255(58, 134, 255),
             "UI/Common/icon_home", {0, -160}, [p] { p->onLobbyClick(); });
}

// Builds the pass card from top to bottom: level label, star arc, coin line, then the buttons. The
// level and coin texts start empty and are reached through the panel's fields.
void buildGamePass(eng::Node& root) {
  const eng::Vec2 size{620, 720};
  panelCard(root, size, i18n::tr("pass.title"));
  auto* p = root.addComponent<GamePassPanel>();
  p->levelText = textLabel(&root, "LevelText", std::string(), 34, {0, 236}, {480, 56}, kGold);
  p->coinText = textLabel(&root, "CoinText", std::string(), 28, {0, -2}, {560, 44}, kGold);
  // Three slots in a shallow arc, the middle one raised; the earned stars pop in on top.
  const float xs[3] = {-160, 0, 160}, ys[3] = {80, 110, 80};
  // Slot and star share place and size, but only the slot is scaled here: 220 at half scale is 110
  // across, so slots 160 apart keep 50 between them. The star follows its slot in the child order
  // to draw over it, and its scale is left to the panel.
  for (int i = 0; i < 3; ++i) {
    eng::Node* slot = place(root.createChild("StarSlot" + std::to_string(i)), xs[i], ys[i]);
    slot->setSize({220, 220});
    slot->setLocalScale(0.5f);
    spriteImage(slot, "UI/Common/star_empty", {1, 1, 1, 0.2f})->raycastTarget = false;
    eng::Node* star = place(root.createChild("Star" + std::to_string(i)), xs[i], ys[i]);
    star->setSize({220, 220});
    auto* img = spriteImage(star, "UI/Common/star_full", kGold);
    img->raycastTarget = false;
    // Index 0 is the left star, 1 the raised middle one and 2 the right one, so filling the array
    // in order lights the arc from left to right.
    p->starImgs[static_cast<size_t>(i)] = img;
  }
  iconButton(&root, "BtnNext", i18n::tr("pass.next"), "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110),
             "UI/Common/icon_next", {0, -70}, [p] { p->onNextClick(); });
  iconButton(&root, "BtnRestart", i18n::tr("pass.replay"), "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50),
             "UI/Common/icon_restart", {0, -190}, [p] { p->onRestartClick(); });
  // A round button without a caption, so its icon is added by hand in the centre instead of
  // through iconButton, which would shift it to the left end.
  eng::Node* home = button(&root, "BtnLobby", "", {96, 96}, "UI/Common/btn_round_blue",
                           eng::Color::rgb255(58, 134, 255), [p] { p->onLobbyClick(); });
  place(home, 0, -300);
  eng::Node* icon = home->createChild("Icon");
  icon->setSize({64, 64});
  spriteImage(icon, "UI/Common/icon_home", {1, 1, 1, 1})->raycastTarget = false;
}

// Builds the pause card with three buttons 130 apart, at 110, -20 and -150. The lowest ends at
// -200, well above the card's lower edge at -280.
void buildStop(eng::Node& root) {
  const eng::Vec2 size{580, 560};
  panelCard(root, size, i18n::tr("pause.title"));
  auto* p = root.addComponent<StopPanel>();
  iconButton(&root, "BtnContinue", i18n::tr("pause.continue"), "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110),
             "UI/Common/icon_play", {0, 110}, [p] { p->onContinueClick(); });
  iconButton(&root, "BtnRestart", i18n::tr("common.restart"), "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50),
             "UI/Common/icon_restart", {0, -20}, [p] { p->onRestartClick(); });
  iconButton(&root, "BtnLobby", i18n::tr("pause.lobby"), "UI/Common/btn_blue", eng::Color::rgb255(58, 134, 255),
             "UI/Common/icon_home", {0, -150}, [p] { p->onLobbyClick(); });
  // Closing the card means playing on: the cross runs the same handler as the continue button, so
  // there is no way to dismiss it and stay paused.
  cornerClose(root, "BtnClose", size, [p] { p->onContinueClick(); });
}

}  // namespace

// Each panel id is tied to its builder here; the card's nodes come into being only when the
// builder is run on a root.
void registerEndPanels() {
  auto& w = eng::World::get();
  w.registerTemplate(PanelID::USEDAOJU, buildUseDaoju);
  w.registerTemplate(PanelID::GAMEEND, buildGameEnd);
  w.registerTemplate(PanelID::GAMEPASS, buildGamePass);
  w.registerTemplate(PanelID::STOPLAYER, buildStop);
  endpanels::installStarSource();
}

}  // namespace content
