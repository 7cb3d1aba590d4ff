// The game-over panel of endless play and the daily challenge, "EndlessOverLayer": a dark
// rounded card with its title ribbon, the score and turns, the record line, and two buttons.
#include "content.h"
#include "engine/world.h"
#include "screens/endless_play.h"
#include "widgets.h"

namespace content {
namespace {

void buildEndlessOver(eng::Node& root) {
  const eng::Vec2 size{600, 600};
  panelCard(root, size, i18n::tr("endless.over"));
  auto* p = root.addComponent<EndlessOverPanel>();
  if (eng::Node* t = root.findChildDirect("Title")) p->title = t->getComponent<eng::Text>();
  p->scoreText = textLabel(&root, "Score", "", 40, {0, 150}, {540, 60}, eng::Color::rgb255(255, 214, 92));
  p->scoreText->style().bold = true;
  p->bestText = textLabel(&root, "Best", "", 28, {0, 86}, {540, 44}, eng::Color::rgb255(196, 208, 255));
  eng::Node* again = button(&root, "BtnAgain", i18n::tr("endless.again"), {320, 100}, "UI/Common/btn_green",
                            eng::Color::rgb255(60, 190, 110), [p] { p->onAgainClick(); });
  place(again, 0, -40);
  if (eng::Node* t = again->findChildDirect("Text")) p->againText = t->getComponent<eng::Text>();
  place(button(&root, "BtnLobby", i18n::tr("endless.lobby"), {320, 100}, "UI/Common/btn_blue",
               eng::Color::rgb255(58, 134, 255), [p] { p->onLobbyClick(); }),
        0, -170);
}

}  // namespace

void registerEndless() { eng::World::get().registerTemplate(EndlessID::OVER, buildEndlessOver); }

}  // namespace content
