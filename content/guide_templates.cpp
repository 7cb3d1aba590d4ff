/*
 * Builds the node trees of the tutorial guides and registers a build function for each under its
 * GuideID. The small helpers at the top make sized nodes, pictures, labels, buttons, arrows and
 * the tool row. Each guide but the alert bubble starts from content::guideRoot with the dimming
 * mask on, then hangs its own pieces under the root or its `view`. The builders store the nodes
 * they make in the guide component's fields and pass its methods to the buttons, so the component
 * must be added before those are wired.
 */
#include "guide_templates.h"

#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/gdk_ids.h"
#include "framework/template_kit.h"
#include "framework/text_table.h"
#include "tutorials/guides.h"

namespace {

// Touches pass through a picture unless `raycast` is set, so arrows, lines and the finger do not
// block the cells or buttons beneath them.
eng::Image* image(eng::Node* n, const std::string& sprite, eng::Color fallback, bool raycast = false) {
  auto* img = kit::spriteImage(n, sprite, fallback);
  img->raycastTarget = raycast;
  return img;
}

// The position is relative to `parent`, so a node placed inside a row or box moves with it.
eng::Node* at(eng::Node* parent, const std::string& name, float x, float y, eng::Vec2 size) {
  eng::Node* n = parent->createChild(name);
  n->setSize(size);
  n->setLocalPosition(x, y);
  return n;
}

eng::Text* text(eng::Node* n, const std::string& s, int size, eng::Color c = {1, 1, 1, 1}) {
  auto* t = n->addComponent<eng::Text>(s, size);
  t->setColor(c);
  t->style().bold = true;
  t->style().wrap = false;
  return t;
}

// The picture takes touches, which the button needs to be hit. A label with an empty id makes no
// text node at all, which is how the tool tiles stay bare.
eng::Node* button(eng::Node* parent, const std::string& name, float x, float y, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, const i18n::Words& label,
                  std::function<void()> onClick) {
  eng::Node* b = at(parent, name, x, y, size);
  image(b, sprite, fallback, true);
  b->addComponent<eng::Button>()->onClick.add(std::move(onClick));
  if (!label.id.empty()) {
    eng::Node* t = b->createChild("Text");
    t->stretchToParent();
    t->setLocalPosition(0, 3);
    // The font follows the button's height: 72 gives 28 and 120 gives 48, the fraction being cut
    // off. The text starts empty because the binding below supplies the words.
    auto* l = text(t, std::string(), static_cast<int>(size.y * 0.4f));
    i18n::bind(l, label);
    l->style().outline = 2;
    l->style().outlineColor = eng::Color(0, 0, 0, 0.35f);
  }
  return b;
}

/// The arrow (drawn pointing down) turned to point left (-1) or right (+1) or down (0).
eng::Node* arrow(eng::Node* parent, const std::string& name, float x, float y, int dir) {
  eng::Node* a = at(parent, name, x, y, {64, 80});
  image(a, "UI/Game/arrow", eng::Color::rgb255(255, 200, 60));
  // Positive angles turn counter-clockwise, so the downward arrow needs -90 to point left and +90
  // to point right.
  a->setLocalRotation(dir < 0 ? -90.f : dir > 0 ? 90.f : 0.f);
  return a;
}

/// The tool row the skill guides point at: three round tool tiles near the bottom.
eng::Node* toolRow(eng::Node* parent, const std::function<void(int)>& onTile) {
  eng::Node* list = at(parent, "ListBox", 0, -380, {560, 140});
  // Tiles stand at x = -200, 0 and 200, and the callback receives the index 0 to 2, while the node
  // and sprite names count from 1. Each tile's lambda holds its own copy of `onTile`, since the
  // caller's function object may be gone by the time of a tap.
  for (int i = 0; i < 3; ++i) {
    eng::Node* tile = button(list, "Tool" + std::to_string(i + 1), -200 + i * 200.f, 0, {110, 110},
                             "UI/Game/dj_" + std::to_string(i + 1), eng::Color::rgb255(70, 120, 230), i18n::Words{},
                             [onTile, i] { onTile(i); });
    (void)tile;
  }
  return list;
}

void buildAlert(eng::Node& root) {
  root.setSize({340, 260});
  auto* a = root.addComponent<GuideAlert>();
  eng::Node* pic = at(&root, "infoImg", 0, 30, {320, 180});
  a->infoImg = image(pic, "Textures/Guide/infoImg/9", eng::Color::rgb255(240, 244, 255));
  a->btn = button(&root, "btn", 0, -110, {200, 72}, "UI/Common/btn_green", eng::Color::rgb255(70, 190, 90),
                  i18n::tr("guide.ok"), nullptr);
}

void buildSelect(eng::Node& root) {
  auto* g = content::guideRoot<SelectGuide>(root, true);
  const float y = -330;
  // The line, cell and finger boxes share this position and size, so a local position in one is
  // the same spot in the others. Their creation order is their stacking order: lines below the
  // cells, the finger above.
  const eng::Vec2 area{600, 220};
  g->LineBgBox = at(&root, "LineBgBox", 0, y, area);
  g->LineBox = at(&root, "LineBox", 0, y, area);
  eng::Node* follow = at(&root, "MoveLineBox", 0, y, area);
  g->ListBox = at(&root, "ListBox", 0, y, area);
  eng::Node* fingers = at(&root, "FingerBox", 0, y, area);
  const char* letters[] = {"C", "A", "T"};
  for (int i = 0; i < 3; ++i) {
    // The cells' centres are at x = -190, 0 and 190; at 150 wide they leave gaps of 40 and end at
    // 265, inside the area's half-width of 300.
    eng::Node* cell = at(g->ListBox, std::string("Cell") + letters[i], -190 + i * 190.f, 0, {150, 150});
    image(cell, "Textures/Guide/cell", eng::Color::rgb255(250, 246, 232), true);
    eng::Node* hi = cell->createChild("Image");
    hi->stretchToParent();
    image(hi, "Textures/Guide/cell_on", eng::Color::rgb255(255, 190, 60));
    // The highlight starts hidden and is created before the letter, so the letter stays on top
    // when it is shown.
    hi->setActive(false);
    eng::Node* t = cell->createChild("textStr");
    t->stretchToParent();
    // A tile's letter is the puzzle's own, the same in every language.
    i18n::bind(text(t, letters[i], 84, {0, 0, 0, 1}), i18n::tr("guide.letter", {{"letter", letters[i]}}));
    g->itemList.push_back(cell);
  }
  // Line templates: kept inactive, copied for every line drawn.
  g->LineBgBoxItem = at(&root, "LineBgBoxItem", 0, 0, {10, 18});
  image(g->LineBgBoxItem, "Textures/Guide/line", eng::Color(1, 1, 1, 0.35f))->setColor(eng::Color(1, 1, 1, 0.4f));
  g->LineBgBoxItem->setActive(false);
  g->LineBoxItem = at(&root, "LineBoxItem", 0, 0, {10, 24});
  image(g->LineBoxItem, "Textures/Guide/line", eng::Color::rgb255(255, 200, 60))
      ->setColor(eng::Color::rgb255(255, 206, 70));
  g->LineBoxItem->setActive(false);
  // Unlike the two line templates above, this piece sits directly in its own box, which puts it
  // under the cells.
  g->moveLineItem = at(follow, "moveLineItem", 0, 0, {10, 24});
  image(g->moveLineItem, "Textures/Guide/line", eng::Color::rgb255(255, 230, 140))
      ->setColor(eng::Color::rgb255(255, 236, 150));
  g->moveLineItem->setActive(false);
  g->pathItem = at(fingers, "pathItem", 0, 0, {90, 110});
  image(g->pathItem, "Textures/Guide/finger", eng::Color::rgb255(255, 255, 255));
}

void buildShuffle(eng::Node& root) {
  auto* g = content::guideRoot<ShuffleGuide>(root, true);
  button(g->view, "BtnShuffle", 0, -380, {120, 120}, "UI/Common/btn_round_orange", eng::Color::rgb255(240, 150, 50),
         i18n::tr("guide.shuffle"), [g] { g->onShuffle(); });
  // The arrows flank the button and point inwards: the one at -130 to the right, the one at 130 to
  // the left.
  g->arrow1 = arrow(g->view, "arrow1", -130, -380, 1);
  g->arrow2 = arrow(g->view, "arrow2", 130, -380, -1);
}

void buildCoinBonus(eng::Node& root) { content::guideRoot<CoinBonusGuide>(root, true); }

void buildAddBonus(eng::Node& root) {
  auto* g = content::guideRoot<AddBonusGuide>(root, true);
  button(g->view, "BtnAdd", 0, -380, {120, 120}, "UI/Common/btn_round_green", eng::Color::rgb255(70, 190, 90),
         i18n::tr("guide.plus"), nullptr);
  g->arrow = arrow(g->view, "arrow", 130, -380, -1);
}

void buildSkillTwo(eng::Node& root) {
  auto* g = content::guideRoot<SkillTwoGuide>(root, true);
  g->ListBox = toolRow(g->view, [g](int i) {
    // Only the middle tile, index 1, advances this guide; taps on the other two do nothing.
    if (i == 1) g->onTip();
  });
  // x = 100 is the middle of the gap between the tiles at 0 and 200, so pointing left picks out
  // the middle tile.
  g->arrow = arrow(g->view, "arrow", 100, -380, -1);
}

void buildSkillThree(eng::Node& root) {
  auto* g = content::guideRoot<SkillThreeGuide>(root, true);
  g->ListBoxBg = at(&root, "ListBoxBg", 0, -380, {600, 170});
  image(g->ListBoxBg, "UI/Common/panel_inner", eng::Color::rgb255(24, 20, 52));
  // With the mask at index 0, index 1 puts the panel above the dimming but behind the tool row,
  // which is in `view`.
  root.findChildDirect("ListBoxBg")->setSiblingIndex(1);  // under view and box
  g->ListBox = toolRow(g->view, [g](int i) {
    if (i == 2) g->onTip();
  });
  // Same gap as in the second skill guide, but turned right, towards the third tile, the one whose
  // index 2 is accepted above.
  g->arrow = arrow(g->view, "arrow", 100, -380, 1);
}

}  // namespace

void registerGuideTemplates() {
  auto& w = eng::World::get();
  w.registerTemplate(GuideID::ALERT, buildAlert);
  w.registerTemplate(GuideID::SELECT, buildSelect);
  w.registerTemplate(GuideID::SHUFFLE, buildShuffle);
  w.registerTemplate(GuideID::COIN_BONUS, buildCoinBonus);
  w.registerTemplate(GuideID::ADD_BONUS, buildAddBonus);
  w.registerTemplate(GuideID::SKILL_TWO, buildSkillTwo);
  w.registerTemplate(GuideID::SKILL_THREE, buildSkillThree);
}
