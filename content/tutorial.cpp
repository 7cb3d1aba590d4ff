// The play tutorial's two views on the guide layer: the first level's hint "Prefabs/Guides/PlayGuide"
// and the card that opens a level with something new, "Prefabs/Guides/LessonCard".
//
// Layout (world units, y up). Both stand in the band between the board's lowest rows and the
// floor line (-390), clear of the top bar and of the bottom band's buttons (y -534 to -438):
// the hint's bubble at y = 10 (it leaves the drag room above the launch point free), the card
// at y = -230. Their arrows stand just above the button they point at.
#include "content.h"
#include "engine/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/template_kit.h"
#include "framework/text_table.h"
#include "guide_templates.h"
#include "tutorials/lessons.h"
#include "tutorials/play_tutorial.h"

namespace content {
namespace {

const eng::Color kGold = eng::Color::rgb255(255, 214, 92);
const eng::Color kSoft = eng::Color::rgb255(214, 222, 255);

eng::Node* arrow(eng::Node* parent) {
  eng::Image* img = kit::picture(parent, "arrow", "UI/Game/arrow", {0, 0}, {64, 80}, eng::Color::rgb255(255, 200, 60));
  img->node()->setActive(false);
  return img->node();
}

void buildPlayGuide(eng::Node& root) {
  auto* g = guideRoot<PlayGuide>(root, false);
  eng::Node* bubble = kit::place(g->box->createChild("Bubble"), 0, 10);
  bubble->setSize({640, 170});
  kit::picture(bubble, "Bg", "UI/Common/panel", {0, 0}, {640, 170}, eng::Color::rgb255(34, 30, 72));
  kit::label(bubble, "Heading", i18n::tr("tutorial.firstLevel"), 26, {-230, 52}, {140, 40}, kGold);
  g->tip = kit::label(bubble, "Tip", "", 28, {0, 4}, {600, 44});
  g->skipBtn = kit::place(kit::button(bubble, "BtnSkip", i18n::tr("tutorial.skip"), {170, 52}, "UI/Common/btn_grey",
                                      eng::Color::rgb255(90, 96, 120), nullptr),
                          210, -50);
  g->bubbleBox = bubble;
  g->finger = kit::picture(g->view, "finger", "Textures/Guide/finger", {40, -300}, {90, 110}, {1, 1, 1, 1})->node();
  g->arrow = arrow(g->view);
}

void buildLessonCard(eng::Node& root) {
  auto* g = guideRoot<LessonCard>(root, false);
  const eng::Vec2 size{600, 250};
  eng::Node* card = kit::place(g->box->createChild("Card"), 0, -230);
  kit::panelCard(*card, size, "");
  // The card's body lets a press through to the board under it: a player who starts to aim
  // there aims (and the card goes); only its two buttons take taps.
  card->findChildDirect("Bg")->getComponent<eng::Image>()->raycastTarget = false;
  g->card = card;
  g->title = card->findChildDirect("Title")->getComponent<eng::Text>();
  eng::Node* disk = kit::picture(card, "PictureBg", "UI/Common/btn_round_grey", {-200, 2}, {136, 136},
                                 eng::Color::rgb255(70, 80, 120))
                        ->node();
  g->picture = kit::picture(disk, "Picture", "", {0, 0}, {100, 100});
  g->text = kit::textLabel(card, "Text", "", 28, {70, 22}, {380, 96}, kSoft);
  g->text->style().align = eng::TextAlign::MiddleLeft;
  g->skipBtn = kit::place(kit::button(card, "BtnSkip", i18n::tr("tutorial.skip"), {170, 60}, "UI/Common/btn_grey",
                                      eng::Color::rgb255(90, 96, 120), nullptr),
                          -10, -76);
  g->okBtn = kit::place(kit::button(card, "BtnOk", i18n::tr("tutorial.ok"), {170, 60}, "UI/Common/btn_green",
                                    eng::Color::rgb255(60, 190, 110), nullptr),
                        180, -76);
  g->arrow = arrow(g->view);
}

}  // namespace

void registerTutorial() {
  auto& w = eng::World::get();
  w.registerTemplate(PlayGuide::kPath, buildPlayGuide);
  w.registerTemplate(LessonCard::kPath, buildLessonCard);
}

}  // namespace content
