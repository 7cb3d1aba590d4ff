// Buttons, toggles, sliders, scroll bars, input fields.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace eng;

namespace {
class WidgetTest : public UiTest {
 protected:
  Button* button(Node& parent, const std::string& name, Vec2 pos, int* clicks) {
    auto* b = box(parent, name, pos, {200, 100})->addComponent<Button>();
    b->onClick.add([clicks] { ++*clicks; });
    return b;
  }
};
}  // namespace

TEST_F(WidgetTest, AButtonClicksOnlyWhenReleasedOverItAndOnlyWhileInteractable) {
  int clicks = 0, below = 0;
  button(scene(), "Below", {0, 0}, &below);
  Button* b = button(scene(), "Btn", {0, 0}, &clicks);

  tap({0, 0});
  EXPECT_EQ(clicks, 1);
  drag({0, 0}, {300, 300}, 2);  // released off it
  drag({300, 300}, {0, 0}, 2);  // pressed off it
  EXPECT_EQ(clicks, 1);

  // Not interactable: no click, and the button below does not get the tap either.
  b->interactable = false;
  tap({0, 0});
  Node* group = scene().createChild("Group");
  group->addComponent<CanvasGroup>()->interactable = false;
  b->interactable = true;
  b->node()->setParent(group);
  tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(below, 0);
  b->click();  // the automation's click obeys the same rule
  EXPECT_EQ(clicks, 1);
  group->getComponent<CanvasGroup>()->interactable = true;
  b->click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(below, 0);
}

TEST_F(WidgetTest, APressedButtonShrinksAndDarkensThenGetsItsLookBack) {
  int clicks = 0;
  Button* b = button(scene(), "Btn", {0, 0}, &clicks);
  Image* img = b->node()->getComponent<Image>();
  img->setColor(Color(1, 0.5f, 0, 1));
  Input::injectPointer(PointerEvent::Down, {0, 0});
  frames(1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_FLOAT_EQ(b->node()->localScale().x, 0.95f);
  EXPECT_FLOAT_EQ(img->color().r, 0.78f);
  EXPECT_FLOAT_EQ(img->color().g, 0.39f);
  Input::injectPointer(PointerEvent::Up, {0, 0});
  frames(1);
  EXPECT_FLOAT_EQ(b->node()->localScale().x, 1);
  EXPECT_EQ(img->color(), Color(1, 0.5f, 0, 1));
  // Disabled: faded until it is interactable again.
  b->interactable = false;
  frames(1);
  EXPECT_FLOAT_EQ(img->color().a, 0.5f);
  b->interactable = true;
  frames(1);
  EXPECT_EQ(img->color(), Color(1, 0.5f, 0, 1));
}

TEST_F(WidgetTest, TogglesInAGroupAreExclusive) {
  Node* bar = scene().createChild("Tabs");
  auto* group = bar->addComponent<ToggleGroup>();
  std::vector<std::string> log;
  Toggle* t[3];
  for (int i = 0; i < 3; ++i) {
    Node* n = box(*bar, "Tab" + std::to_string(i), {-220.f + 220 * i, 0}, {200, 100});
    Node* check = box(*n, "Check", {0, 0}, {40, 40});
    t[i] = n->addComponent<Toggle>();
    t[i]->graphic = check;
    t[i]->setIsOnWithoutNotify(i == 0);
    t[i]->setGroup(group);
    t[i]->onValueChanged.add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  EXPECT_EQ(group->activeToggle(), t[0]);

  tap({220, 0});
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_FALSE(t[0]->graphic->activeSelf());
  EXPECT_TRUE(t[2]->graphic->activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));

  tap({220, 0});  // the one that is on stays on
  EXPECT_TRUE(t[2]->isOn());
  group->allowSwitchOff = true;
  tap({220, 0});
  EXPECT_FALSE(group->anyTogglesOn());

  // A toggle turned on in code turns the others off too; a destroyed one leaves the group.
  t[1]->setIsOn(true);
  t[0]->setIsOn(true);
  EXPECT_FALSE(t[1]->isOn());
  t[1]->node()->destroy();
  frames(1);
  EXPECT_EQ(group->toggles().size(), 2u);
  t[2]->setIsOn(true);
  EXPECT_FALSE(t[0]->isOn());

  // Without a group a toggle flips on each click.
  t[2]->setGroup(nullptr);
  tap({220, 0});
  EXPECT_FALSE(t[2]->isOn());
  tap({220, 0});
  EXPECT_TRUE(t[2]->isOn());
}

TEST_F(WidgetTest, ASliderFollowsTheDraggedPointer) {
  Node* n = box(scene(), "Slider", {0, 0}, {400, 40});
  Node* fill = box(*n, "Fill", {0, 0}, {0, 0});
  fill->stretchToParent();
  Node* handle = box(*n, "Handle", {0, 0}, {30, 60});
  auto* s = n->addComponent<Slider>();
  s->fillRect = fill;
  s->handleRect = handle;
  std::vector<float> values;
  s->onValueChanged.add([&](float v) { values.push_back(v); });

  // The value jumps to the press and follows even a small movement (no drag threshold).
  drag({-100, 0}, {-96, 0}, 1, false);
  EXPECT_NEAR(s->value(), 0.26f, 1e-4);
  Input::injectPointer(PointerEvent::Move, {100, 30});
  frames(1);
  EXPECT_NEAR(s->value(), 0.75f, 1e-4);
  EXPECT_NEAR(fill->worldRect().w, 300, 0.01);
  EXPECT_NEAR(handle->worldPosition().x, 100, 0.01);
  Input::injectPointer(PointerEvent::Move, {900, 0});  // past the end
  Input::injectPointer(PointerEvent::Up, {900, 0});
  frames(1);
  EXPECT_FLOAT_EQ(s->value(), 1);
  EXPECT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[0], 0.25f, 1e-4);

  s->wholeNumbers = true;
  s->maxValue = 10;
  s->setNormalizedValue(0.44f);
  EXPECT_FLOAT_EQ(s->value(), 4);
  s->interactable = false;
  drag({-200, 0}, {-150, 0});
  EXPECT_FLOAT_EQ(s->value(), 4);
}

TEST_F(WidgetTest, AScrollBarHandleFollowsThePointerFromWhereItWasTaken) {
  Node* n = box(scene(), "Bar", {0, 0}, {20, 400});
  Node* area = n->createChild("Area");
  area->stretchToParent();
  Node* handle = box(*area, "Handle", {0, 0}, {0, 0});
  handle->rect().anchorMin.x = 0;
  handle->rect().anchorMax.x = 1;
  auto* bar = n->addComponent<ScrollBar>();
  bar->handleRect = handle;
  bar->setSize(0.25f);
  EXPECT_NEAR(handle->worldRect().h, 100, 0.01);
  EXPECT_NEAR(handle->worldRect().y, -200, 0.01);  // value 0: at the bottom
  // Take the handle 20 units above its centre and move the pointer up by 150 of the 300 free.
  drag({0, -130}, {0, 20}, 3);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
  // A press on the track centres the handle there.
  tap({0, 150});
  EXPECT_NEAR(handle->worldRect().center().y, 150, 0.01);
}

TEST_F(WidgetTest, AnInputFieldTakesTypedTextWhileFocused) {
  Node* n = box(scene(), "Name", {0, 0}, {300, 60});
  Node* label = n->createChild("Text");
  label->stretchToParent();
  auto* field = n->addComponent<InputField>();
  field->textComponent = label->addComponent<Text>();
  Node* hint = n->createChild("Placeholder");
  field->placeholder = hint->addComponent<Text>("name...");
  field->characterLimit = 6;
  std::vector<std::string> ended;
  field->onEndEdit.add([&](const std::string& s) { ended.push_back(s); });

  Input::injectText("ignored");
  frames(1);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(hint->activeSelf());
  tap({0, 0});
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(hint->activeSelf());
  Input::injectText("ab中文");
  frames(1);
  Input::injectKey("backspace");
  frames(1);
  EXPECT_EQ(field->text(), "ab中");
  Input::injectText("xyz!");  // six characters at most
  frames(1);
  EXPECT_EQ(field->text(), "ab中xyz");
  EXPECT_EQ(field->textComponent->text().rfind("ab中xyz", 0), 0u);
  Input::injectKey("return");
  frames(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text(), "ab中xyz");
  EXPECT_EQ(ended, (std::vector<std::string>{"ab中xyz"}));

  tap({0, 0});
  tap({0, 400});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(WidgetTest, OnlyOneInputFieldIsFocusedAtATime) {
  InputField* f[2];
  std::vector<std::string> ended;
  for (int i = 0; i < 2; ++i) {
    f[i] = box(scene(), "Field" + std::to_string(i), {0, i * 200.f}, {300, 60})->addComponent<InputField>();
    f[i]->onEndEdit.add([&ended, i](const std::string& s) { ended.push_back(std::to_string(i) + ":" + s); });
  }
  tap({0, 0});
  Input::injectText("a");
  frames(1);
  tap({0, 200});
  Input::injectText("b");
  frames(1);
  EXPECT_EQ(InputField::focused(), f[1]);
  EXPECT_EQ(f[0]->text(), "a");
  EXPECT_EQ(f[1]->text(), "b");
  EXPECT_EQ(ended, std::vector<std::string>{"0:a"});
  // A field that goes away while focused leaves no focus behind.
  f[1]->node()->destroy();
  frames(1);
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(ended.back(), "1:b");
}
