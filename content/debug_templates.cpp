/*
 * Builds three developer templates: the debug panel, the button that fills its grid, and the speed
 * panel. Each builder puts its component on the root or makes the nodes it needs, then stores
 * pointers to the texts, fields and containers in that component, which fills them later. Button
 * handlers capture the component pointer and call back into it. The texts start empty here, so
 * what they show is up to the component.
 */
#include "debug_templates.h"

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
#include "framework/template_kit.h"

namespace {

using kit::button;
using kit::spriteImage;
using kit::textLabel;

/// The clock row under the buttons: today's date on the left, the date field, and the
/// buttons that pin the field's date, step a day on, or go back to the real clock.
void clockRow(eng::Node& root, GameDebug* p, float y) {
  // The row is 640 x 150 and centred on y: the date text and field share the upper line at 38, the
  // three buttons the lower one at -36.
  eng::Node* row = root.createChild("ClockRow");
  row->setSize({640, 150});
  row->setLocalPosition(0, y);
  p->clockText = kit::label(row, "ClockText", "", 28, {-150, 38}, {330, 50});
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
  // The input field draws through this text node, so the two are joined here; wrapping is off to
  // keep the entry on one line.
  p->clockField->textComponent = t;
  struct Btn {
    const char* name;
    const char* textId;
    float x;
    const char* sprite;
    eng::Color fallback;
    std::function<void()> run;
  } buttons[] = {
      {"BtnClockSet", "debug.clock.set", -205, "UI/Common/btn_green", eng::Color::rgb255(60, 190, 110),
       [p] { p->setClock(p->clockField->text()); }},
      {"BtnClockNext", "debug.clock.next", 0, "UI/Common/btn_orange", eng::Color::rgb255(240, 150, 50),
       [p] { p->nextDay(); }},
      {"BtnClockSystem", "debug.clock.real", 205, "UI/Common/btn_blue", eng::Color::rgb255(60, 120, 220),
       [p] { p->systemClock(); }},
  };
  // Buttons 190 wide stand 205 apart, which leaves gaps of 15; the outer edges reach 300 and stay
  // within the row's half width of 320. Each handler is copied out of the local table, so it
  // outlives this function.
  for (auto& b : buttons)
    button(row, b.name, i18n::tr(b.textId), {190, 64}, b.sprite, b.fallback, b.run)->setLocalPosition(b.x, -36);
}

void buildGameDebug(eng::Node& root) {
  // The layout follows from the card's height. With 1060, gridY is 530 - 110 - 360 = 60, so the
  // 720-high grid spans 420 down to -300. The clock row is centred at 60 - 360 - 95 = -395 and the
  // info line at -530 + 40 = -490. A change of the grid's height must also change both 360s, which
  // are its half.
  const eng::Vec2 size{676, 1060};
  kit::panelCard(root, size, i18n::tr("debug.title"));
  auto* p = root.addComponent<GameDebug>();
  // The grid of buttons keeps its place under the title; the clock row goes below it.
  const float gridY = size.y / 2 - 110 - 360;
  eng::Node* inner = root.createChild("Inner");
  inner->setSize({size.x - 24, 720});
  inner->setLocalPosition(0, gridY);
  spriteImage(inner, "UI/Common/panel_inner", eng::Color::rgb255(24, 20, 52))->raycastTarget = false;
  p->boxContent = root.createChild("boxContent");
  // Room for ten rows of cells; the grid's buttons are built from the separate item template.
  p->boxContent->setSize({GameDebug::kColumns * GameDebug::kCellW, 10 * GameDebug::kCellH});
  p->boxContent->setLocalPosition(0, gridY);
  clockRow(root, p, gridY - 360 - 95);
  p->infoContent = root.createChild("infoContent");
  p->infoContent->setSize({size.x - 40, 60});
  p->infoContent->setLocalPosition(0, -size.y / 2 + 40);
  kit::cornerClose(root, "BtnClose", size, [p] { p->close(); });
}

void buildDebugItem(eng::Node& root) {
  // Eight units smaller than its cell each way, so neighbouring buttons do not touch.
  root.setSize({GameDebug::kCellW - 8, GameDebug::kCellH - 8});
  spriteImage(&root, "UI/Common/btn_blue", eng::Color::rgb255(60, 120, 220));
  eng::Node* text = root.createChild("textStr");
  text->stretchToParent();
  // Clear of the pill's round ends: a long label shrinks inside them.
  text->setSize({-26, 0});
  // The row's button sits on its label.
  kit::outlinedText(text, "", 22, 0.35f)->raycastTarget = true;
}

void buildSpeedPanel(eng::Node& root) {
  const eng::Vec2 size{600, 520};
  kit::panelCard(root, size, i18n::tr("debug.speed"));
  auto* p = root.addComponent<GameDebugSpeedPanel>();
  // Makes one value's label and its two step buttons. The text comes in as a reference to the
  // panel's pointer, which is filled here, and the member pointer picks the value to change. The
  // click handlers copy p and change because they run long after this lambda is gone. For y = 90
  // the label sits at 146 and the buttons at 80.
  auto row = [&](const char* name, float y, eng::Text*& text, void (GameDebugSpeedPanel::*change)(int)) {
    text = textLabel(&root, name, "", 34, {0, y + 56}, {520, 50});
    eng::Node* minus =
        button(&root, (std::string(name) + "Minus").c_str(), "-100", {180, 80}, "UI/Common/btn_orange",
               eng::Color::rgb255(240, 150, 50), [p, change] { (p->*change)(-GameDebugSpeedPanel::kStep); });
    minus->setLocalPosition(-110, y - 10);
    eng::Node* plus =
        button(&root, (std::string(name) + "Plus").c_str(), "+100", {180, 80}, "UI/Common/btn_green",
               eng::Color::rgb255(70, 190, 90), [p, change] { (p->*change)(GameDebugSpeedPanel::kStep); });
    plus->setLocalPosition(110, y - 10);
  };
  row("Speed", 90, p->speedText, &GameDebugSpeedPanel::changeSpeed);
  row("BackSpeed", -110, p->backText, &GameDebugSpeedPanel::changeBackSpeed);
  kit::cornerClose(root, "BtnClose", size, [p] { p->close(); });
}

}  // namespace

void registerDebugTemplates() {
  auto& w = eng::World::get();
  w.registerTemplate(DebugID::GAME_DEBUG, buildGameDebug);
  w.registerTemplate(ItemID::GameDebugItemPrefab, buildDebugItem);
  w.registerTemplate(PanelID::TESTSPPED, buildSpeedPanel);
}
