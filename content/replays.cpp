// Watching recorded endless and daily games: the watch bar "WatchBar" at the bottom of the play
// scene (under the tool band, where no button of the game lies), the end card of a watched game
// "ReplayOverLayer", the lobby's replay list "ReplayListLayer" and its button.
//
// Watch bar (700 x 100 at y = -586): what is watched on the left, the speed button and the skip
// button on the right. It lets every tap through: the recorded taps reach the game under it,
// the player's reach its buttons through the watch's own pointer filter.
#include "content.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_layers.h"
#include "screens/endless_replay.h"
#include "widgets.h"

namespace content {
namespace {

const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(196, 208, 255);

void buildWatchBar(eng::Node& root) {
  const eng::Vec2 size{700, 100};
  root.setSize(size);
  root.setLocalPosition(0, -586);
  root.addComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  spriteImage(&root, "UI/Common/panel", eng::Color::rgb255(40, 48, 92))->raycastTarget = false;
  auto* bar = root.addComponent<WatchBar>();
  eng::Node* ribbon = place(root.createChild("Ribbon"), -238, 0);
  ribbon->setSize({160, 64});
  spriteImage(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 90))->raycastTarget = false;
  label(ribbon, "Text", i18n::tr("replay.title"), 30, {0, 2}, {130, 50});
  bar->caption = label(&root, "Caption", "", 26, {-40, 0}, {220, 60}, kSoft);
  eng::Node* speed =
      button(&root, "BtnWatchSpeed", "", {120, 72}, "UI/Common/btn_blue", eng::Color::rgb255(58, 134, 255), [] {});
  place(speed, 135, 0);
  bar->speedText = label(speed, "Text", "", 32, {0, 2}, {100, 56});
  place(button(&root, "BtnWatchSkip", i18n::tr("replay.skip"), {130, 72}, "UI/Common/btn_red",
               eng::Color::rgb255(230, 70, 90), [] {}),
        265, 0);
}

void buildReplayOver(eng::Node& root) {
  const eng::Vec2 size{600, 540};
  panelCard(root, size, i18n::tr("replay.over"));
  auto* p = root.addComponent<ReplayOverPanel>();
  p->scoreText = textLabel(&root, "Score", "", 40, {0, 120}, {540, 60}, kGold);
  p->scoreText->style().bold = true;
  p->captionText = textLabel(&root, "Caption", "", 28, {0, 56}, {540, 44}, kSoft);
  place(button(&root, "BtnWatchAgain", i18n::tr("replay.again"), {320, 100}, "UI/Common/btn_green",
               eng::Color::rgb255(60, 190, 110), [p] { p->onAgainClick(); }),
        0, -60);
  place(button(&root, "BtnBack", i18n::tr("replay.back"), {320, 100}, "UI/Common/btn_blue",
               eng::Color::rgb255(58, 134, 255), [p] { p->onBackClick(); }),
        0, -185);
}

void buildReplayList(eng::Node& root) {
  const eng::Vec2 size{640, 880};
  panelCard(root, size, i18n::tr("replay.list"));
  auto* p = root.addComponent<ReplayListPanel>();
  cornerClose(root, "BtnClose", size, [p] {
    gdk_game_manager::PlaySound(AudioID::click);
    p->close();
  });
  // Rows of 84 (92 apart) from the top; ReplayListPanel fills them when it opens.
  eng::Node* rows = place(root.createChild("Rows"), 0, 310);
  rows->setSize({560, 84});
}

}  // namespace

void replaysButton(eng::Node* parent, eng::Vec2 at) {
  eng::Node* b = button(parent, "BtnReplays", i18n::tr("replay.list"), {300, 80}, "UI/Common/btn_purple",
                        eng::Color::rgb255(150, 90, 230), [] {
                          gdk_game_manager::PlaySound(AudioID::click);
                          gdk_game_manager::showPanel(ReplayListPanel::kPath);
                        });
  place(b, at.x, at.y);
  picture(b, "Icon", "UI/Common/icon_play", {-104, 0}, {44, 44});
  captionBeside(b, -76);
}

void registerReplays() {
  eng::World& w = eng::World::get();
  w.registerTemplate(WatchBar::kPath, buildWatchBar);
  w.registerTemplate(ReplayOverPanel::kPath, buildReplayOver);
  w.registerTemplate(ReplayListPanel::kPath, buildReplayList);
}

}  // namespace content
