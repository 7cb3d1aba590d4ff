/*
 * Builds the node trees of the debug panel, its grid item and the speed panel in code, and
 * registers each builder under its template id. Small helpers make the shared pieces: sprite
 * images with a fallback colour, buttons, outlined labels, the card frame and its close cross. A
 * panel builder draws the card, adds the panel's component to the root, then stores the nodes it
 * creates in that component's fields. Button callbacks hold the component's raw pointer and call
 * its methods.
 */
#include "debug/debug_templates.h"

#include <functional>
#include <string>

#include "debug/game_debug.h"
#include "engine/image.h"
#include "engine/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"

namespace {

// A sprite that can't be found still gives an Image, tinted with `fallback`, so the panels stay
// usable without their art. A sprite that is found keeps its own colours.
eng::Image* spriteImage(eng::Node* n, const std::string& sprite, eng::Color fallback) {
  auto s = eng::Resources::trySprite(sprite);
  auto* img = n->addComponent<eng::Image>(s);
  if (!s) img->setColor(fallback);
  return img;
}

eng::Node* button(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec2 size,
                  const std::string& sprite, eng::Color fallback, std::function<void()> onClick) {
  eng::Node* n = parent->createChild(name);
  n->setSize(size);
  spriteImage(n, sprite, fallback);
  auto* b = n->addComponent<eng::Button>();
  // An empty std::function is not added, since calling one would throw.
  if (onClick) b->onClick.add(std::move(onClick));
  // Without text there is no "Text" child at all, which is how the close cross is made.
  if (!text.empty()) {
    eng::Node* t = n->createChild("Text");
    t->stretchToParent();
    t->setLocalPosition(0, 3);
    // The font follows the button's height: 64 high gives 24, 80 high gives 30.
    auto* label = t->addComponent<eng::Text>(text, static_cast<int>(size.y * 0.38f));
    label->style().bold = true;
    label->style().outline = 2;
    label->style().outlineColor = eng::Color(0, 0, 0, 0.35f);
    label->style().wrap = false;
  }
  return n;
}

eng::Text* label(eng::Node* parent, const char* name, const std::string& text, int size, eng::Vec2 at, eng::Vec2 box) {
  eng::Node* n = parent->createChild(name);
  n->setSize(box);
  n->setLocalPosition(at.x, at.y);
  auto* t = n->addComponent<eng::Text>(text, size);
  t->style().bold = true;
  t->style().outline = 2;
  t->style().outlineColor = eng::Color(0, 0, 0, 0.4f);
  t->style().wrap = false;
  return t;
}

/// A rounded card with a title ribbon across its top edge, popping in from the centre.
void card(eng::Node& root, eng::Vec2 size, const std::string& title) {
  // The size comes from the caller, and the ribbon, title and cross are placed from the same
  // value, so pass one size to both card and closeCross.
  root.setSize(size);
  root.addComponent<gdk_tweenStyle>()->showType = gdk_tweenStyle_type::CENTER;
  eng::Node* bg = root.createChild("Bg");
  bg->stretchToParent();
  spriteImage(bg, "UI/Common/panel", eng::Color::rgb255(34, 30, 72));
  eng::Node* ribbon = root.createChild("Ribbon");
  ribbon->setLocalPosition(0, size.y / 2 - 6);
  ribbon->setSize({200, 80});
  // The scale makes the 200 x 80 ribbon cover 440 x 100. The title hangs from the root, not from
  // the ribbon, so its letters are not stretched with it.
  ribbon->setLocalScale(eng::Vec3{2.2f, 1.25f, 1});
  spriteImage(ribbon, "UI/Common/ribbon", eng::Color::rgb255(230, 70, 110))->raycastTarget = false;
  label(&root, "Title", title, 40, {0, size.y / 2}, {400, 80});
}

void closeCross(eng::Node& root, eng::Vec2 size, std::function<void()> onClick) {
  eng::Node* x = button(&root, "BtnClose", "", {72, 72}, "UI/Common/btn_close", eng::Color::rgb255(220, 60, 60),
                        std::move(onClick));
  // The centre sits 30 units in from the top right corner; being 72 wide, the cross sticks out 6
  // units past both edges. On the 676 x 1060 card it lands at (308, 500).
  x->setLocalPosition(size.x / 2 - 30, size.y / 2 - 30);
}

/// The clock row under the buttons: today's date on the left, the date field, and the
/// buttons that pin the field's date, step a day on, or go back to the real clock.
void clockRow(eng::Node& root, GameDebug* p, float y) {
  eng::Node* row = root.createChild("ClockRow");
  row->setSize({640, 150});
  row->setLocalPosition(0, y);
  // The component's pointers are filled in here, so `p` must already be on the root when this row
  // is built.
  p->clockText = label(row, "ClockText", "", 28, {-150, 38}, {330, 50});
  eng::Node* f = row->createChild("ClockField");
  f->setSize({250, 56});
  f->setLocalPosition(170, 38);
  spriteImage(f, "UI/Common/panel_inner", eng::Color(0, 0, 0, 0.45f));
  p->clockField = f->addComponent<eng::InputField>();
  p->clockField->characterLimit = 10;
  eng::Node* text = f->createChild("Text");
  text->stretchToParent();
  auto* t = text->addComponent<eng::Text>("", 26);
  t->style().bold = true;
  t->style().wrap = false;
  p->clockField->textComponent = t;
  struct Btn {
    const char* name;
    const char* text;
    float x;
    const char* sprite;
    eng::Color fallback;
    // Each entry captures `p` by value, and button() takes its own copy of `run`, so the callbacks
    // outlive this local array.
    std::function<void()> run;
  } buttons[] = {
      {"BtnClockSet", "设定日期", -205, "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110),
       [p] { p->setClock(p->clockField->text()); }},
      {"BtnClockNext", "下一天", 0, "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50), [p] { p->nextDay(); }},
      {"BtnClockSystem", "系统时钟", 205, "UI/Common/btn_blue", eng::Color::rgb255(60, 120, 220),
       [p] { p->systemClock(); }},
  };
  // Buttons 190 wide at -205, 0 and 205 leave gaps of 15 and reach from -300 to 300, inside the
  // 640 wide row.
  for (auto& b : buttons)
    button(row, b.name, b.text, {190, 64}, b.sprite, b.fallback, b.run)->setLocalPosition(b.x, -36);
}

void buildGameDebug(eng::Node& root) {
  const eng::Vec2 size{676, 1060};
  card(root, size, "调试");
  auto* p = root.addComponent<GameDebug>();
  // The grid of buttons keeps its place under the title; the clock row goes below it.
  const float gridY = size.y / 2 - 110 - 360;
  eng::Node* inner = root.createChild("Inner");
  inner->setSize({size.x - 24, 720});
  inner->setLocalPosition(0, gridY);
  spriteImage(inner, "UI/Common/panel_inner", eng::Color::rgb255(24, 20, 52))->raycastTarget = false;
  p->boxContent = root.createChild("boxContent");
  // Room for ten rows of cells, centred on the same point as the inner panel behind it.
  p->boxContent->setSize({GameDebug::kColumns * GameDebug::kCellW, 10 * GameDebug::kCellH});
  p->boxContent->setLocalPosition(0, gridY);
  clockRow(root, p, gridY - 360 - 95);
  p->infoContent = root.createChild("infoContent");
  p->infoContent->setSize({size.x - 40, 60});
  p->infoContent->setLocalPosition(0, -size.y / 2 + 40);
  closeCross(root, size, [p] { p->close(); });
}

void buildDebugItem(eng::Node& root) {
  // Eight units less than a cell each way, so items placed one cell apart keep a gap between them.
  root.setSize({GameDebug::kCellW - 8, GameDebug::kCellH - 8});
  spriteImage(&root, "UI/Common/btn_blue", eng::Color::rgb255(60, 120, 220));
  eng::Node* text = root.createChild("textStr");
  text->stretchToParent();
  auto* t = text->addComponent<eng::Text>("", 22);
  t->raycastTarget = true;  // the row's button sits on its label
  t->style().bold = true;
  t->style().outline = 2;
  t->style().outlineColor = eng::Color(0, 0, 0, 0.35f);
  t->style().wrap = false;
}

void buildSpeedPanel(eng::Node& root) {
  const eng::Vec2 size{600, 520};
  card(root, size, "修改速度");
  auto* p = root.addComponent<GameDebugSpeedPanel>();
  // `text` is a reference to the component's pointer, so the label made here is stored straight
  // into `p`. `change` is a member function pointer, which lets one lambda build both rows. The
  // click handlers copy `p` and `change`, because they run long after this call has returned.
  auto row = [&](const char* name, float y, eng::Text*& text, void (GameDebugSpeedPanel::*change)(int)) {
    text = label(&root, name, "", 34, {0, y + 56}, {520, 50});
    eng::Node* minus =
        button(&root, (std::string(name) + "Minus").c_str(), "-100", {180, 80}, "UI/Common/btn_orange",
               eng::Color::rgb255(240, 150, 50), [p, change] { (p->*change)(-GameDebugSpeedPanel::kStep); });
    minus->setLocalPosition(-110, y - 10);
    eng::Node* plus =
        button(&root, (std::string(name) + "Plus").c_str(), "+100", {180, 80}, "UI/Common/btn_green",
               eng::Color::rgb255(70, 190, 90), [p, change] { (p->*change)(GameDebugSpeedPanel::kStep); });
    plus->setLocalPosition(110, y - 10);
  };
  // With y = 90 the label sits at 146 and its two buttons at 80; the second row puts them at -54
  // and -120.
  row("Speed", 90, p->speedText, &GameDebugSpeedPanel::changeSpeed);
  row("BackSpeed", -110, p->backText, &GameDebugSpeedPanel::changeBackSpeed);
  closeCross(root, size, [p] { p->close(); });
}

}  // namespace

void registerDebugTemplates() {
  auto& w = eng::World::get();
  // The builders are passed as functions, not called here; each one expects an empty root node to
  // fill.
  w.registerTemplate(DebugID::GAME_DEBUG, buildGameDebug);
  w.registerTemplate(ItemID::GameDebugItemPrefab, buildDebugItem);
  w.registerTemplate(PanelID::TESTSPPED, buildSpeedPanel);
}
