// The game-over panel of endless play and the daily challenge, "EndlessOverLayer": a dark
// rounded card with its title ribbon, the score and turns, the record line, and two buttons.
#include "content.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "screens/endless_play.h"
#include "widgets.h"

namespace content {
namespace {

// Builds the card with its score and record lines empty, for the panel component to fill. Its
// three buttons are 100 high and 120 apart, at 10, -110 and -230, so the middle one can be missing
// without the others touching anything.
void buildEndlessOver(eng::Node& root) {
  const eng::Vec2 size{600, 680};
  panelCard(root, size, i18n::tr("endless.over"));
  auto* p = root.addComponent<EndlessOverPanel>();
  // The card's title is found by name and handed to the panel, so that its words can be changed;
  // without such a child the pointer keeps its initial value.
  if (eng::Node* t = root.findChildDirect("Title")) p->title = t->getComponent<eng::Text>();
  p->scoreText = textLabel(&root, "Score", "", 40, {0, 190}, {540, 60}, eng::Color::rgb255(255, 214, 92));
  p->scoreText->style().bold = true;
  p->bestText = textLabel(&root, "Best", "", 28, {0, 126}, {540, 44}, eng::Color::rgb255(196, 208, 255));
  eng::Node* again = button(&root, "BtnAgain", i18n::tr("endless.again"), {320, 100}, "UI/Common/btn_green",
                            eng::Color::rgb255(60, 190, 110), [p] { p->onAgainClick(); });
  place(again, 0, 10);
  if (eng::Node* t = again->findChildDirect("Text")) p->againText = t->getComponent<eng::Text>();
  // Shown where a recording of the mode's best is kept (EndlessOverPanel::OnStart).
  p->watchButton = button(&root, "BtnWatch", i18n::tr("replay.watchBest"), {360, 100}, "UI/Common/btn_purple",
                          eng::Color::rgb255(150, 90, 230), [p] { p->onWatchClick(); });
  place(p->watchButton, 0, -110);
  if (eng::Node* t = p->watchButton->findChildDirect("Text")) p->watchText = t->getComponent<eng::Text>();
  p->lobbyButton = button(&root, "BtnLobby", i18n::tr("endless.lobby"), {320, 100}, "UI/Common/btn_blue",
                          eng::Color::rgb255(58, 134, 255), [p] { p->onLobbyClick(); });
  place(p->lobbyButton, 0, -230);
}

}  // namespace

// Builds both buttons from one table, so they differ only in name, words, picture and what they
// start. The second is the mirror image across the parent's centre: with left.x = -150 they stand
// at -150 and 150. A left.x of 0 would put one on top of the other.
void modeButtons(eng::Node* parent, eng::Vec2 left, eng::Vec2 size, bool records, const char* dailySprite,
                 eng::Color dailyFallback) {
  struct Mode {
    const char* name;
    const char* caption;
    // Kept as a function and not as words, so the record is asked for only when it is to be shown.
    i18n::Words (*record)();
    const char* sprite;
    eng::Color fallback;
    void (*play)();
  };
  const Mode modes[] = {
      {"BtnEndless", "endless.button", &endless_play::endlessCaption, "UI/Common/btn_blue",
       eng::Color::rgb255(58, 134, 255), &endless_play::playEndless},
      {"BtnDailyChallenge", "daily.button", &endless_play::dailyCaption, dailySprite, dailyFallback,
       &endless_play::playDaily},
  };
  float x = left.x;
  for (const Mode& m : modes) {
    // The table is local to this function, so the handler takes a copy of the function pointer; a
    // reference to m would dangle by the time of the click.
    auto play = m.play;
    auto onClick = [play] {
      gdk_game_manager::PlaySound(AudioID::click);
      play();
    };
    // With records the caption is a label of its own above the record.
    eng::Node* b = records ? button(parent, m.name, "", size, m.sprite, m.fallback, onClick)
                           : button(parent, m.name, i18n::tr(m.caption), size, m.sprite, m.fallback, onClick);
    b->setLocalPosition(x, left.y);
    if (records) {
      textLabel(b, "Text", i18n::tr(m.caption), 32, {0, 16}, {240, 44})->style().bold = true;
      // The record is read once, while the button is built; a later record needs new words or a
      // new button.
      textLabel(b, "Record", m.record(), 22, {0, -22}, {240, 32}, {1, 1, 1, 0.85f});
    }
    // Flips the side for the next button while both keep the same height.
    x = -x;
  }
}

void registerEndless() { eng::World::get().registerTemplate(EndlessID::OVER, buildEndlessOver); }

}  // namespace content
