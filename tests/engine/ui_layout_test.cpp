// Layout groups, content-size fitters and the scroll view over a laid-out list.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace eng;

namespace {
// Checks automatic layout by giving nodes known sizes, running a layout pass and comparing world
// rectangles. LayoutTest builds a padded panel with rows, and its tests call Ui::layout directly
// or run a frame. ScrollTest puts a laid-out, fitted list into a masked viewport and couples it to
// a ScrollBar; its tests move the list by pointer input, by the bar or by the view's setters and
// read the result from the others. World y points up, so a rectangle's y is its bottom edge.
class LayoutTest : public UiTest {
 protected:
  // A 400 x 600 panel at the centre with padding (10, 20, 30, 40), spacing 5 and rows of
  // 100 and 50, plus an inactive row and one that the layout leaves alone.
  void SetUp() override {
    UiTest::SetUp();
    panel = scene().createChild("Panel");
    panel->setSize({400, 600});
    group = panel->addComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    for (float h : {100.f, 50.f}) {
      Node* r = box(*panel, "Row" + std::to_string(rows.size()), {0, 0}, {100, 10});
      r->addComponent<LayoutElement>()->preferredHeight = h;
      rows.push_back(r);
    }
    box(*panel, "Hidden", {0, 0}, {100, 10})->setActive(false);
    free = box(*panel, "Free", {123, 45}, {10, 10});
    free->addComponent<LayoutElement>()->ignoreLayout = true;
  }
  Node* panel = nullptr;
  Node* free = nullptr;
  VerticalLayoutGroup* group = nullptr;
  std::vector<Node*> rows;
};

// Expects the bottom left corner and the size, so a row that is 100 high with its top at 270 is
// given as y 170. The node's name goes into the failure text because several nodes pass through
// the same four checks.
void expectRect(const Node* n, Rect want) {
  Rect r = n->worldRect();
  EXPECT_NEAR(r.x, want.x, 0.01) << n->name();
  EXPECT_NEAR(r.y, want.y, 0.01) << n->name();
  EXPECT_NEAR(r.w, want.w, 0.01) << n->name();
  EXPECT_NEAR(r.h, want.h, 0.01) << n->name();
}
}  // namespace

TEST_F(LayoutTest, RowsStackFromTheTopInsideThePadding) {
  Ui::layout(*panel);
  // The panel spans x -200 to 200 and y -300 to 300. Rows start at -200 + 10 and are 400 - 10 - 20
  // = 370 wide. The first hangs from 300 - 30 = 270 down to 170; after the gap of 5 the second
  // runs from 165 to 115.
  expectRect(rows[0], {-190, 170, 370, 100});
  expectRect(rows[1], {-190, 115, 370, 50});
  // 30 + 100 + 5 + 50 + 40 = 225: the inactive row and the ignored one add neither height nor a
  // gap.
  EXPECT_FLOAT_EQ(group->preferredHeight(), 225);
  EXPECT_EQ(free->localPosition(), Vec3(123, 45, 0));
}

TEST_F(LayoutTest, ChildAlignmentPlacesAStackSmallerThanTheGroup) {
  // Rows keep their own width of 100, which leaves 370 - 100 = 270 units for the horizontal
  // alignment to share out. Stretched rows would have the same x in every case.
  group->controlChildWidth = false;
  struct Case {
    TextAlign align;
    float x, top;
  } cases[] = {
      {TextAlign::UpperLeft, -190, 270},
      {TextAlign::MiddleCenter, -55, 82.5f},  // 30 + (530 - 155) / 2 below the top
      {TextAlign::LowerRight, 80, -105},
  };
  for (const Case& c : cases) {
    group->childAlignment = c.align;
    Ui::layout(*panel);
    // LowerRight, traced: the 155 high stack rests on -300 + 40 = -260, so its top is at -105, and
    // its left edge is at 200 - 20 - 100 = 80.
    expectRect(rows[0], {c.x, c.top - 100, 100, 100});
  }
}

TEST_F(LayoutTest, AFitterSizesTheGroupToItsRowsEveryFrame) {
  panel->addComponent<ContentSizeFitter>();
  frames(1);  // the Ui system lays out after update()
  EXPECT_NEAR(panel->rectSize().y, 225, 0.01);
  // The panel shrinks around its centre, so its top edge drops from 300 to 225 / 2 = 112.5.
  expectRect(rows[0], {-190, 112.5f - 30 - 100, 370, 100});
  rows[1]->getComponent<LayoutElement>()->preferredHeight = 150;
  Node* label = panel->createChild("Label");
  auto* text = label->addComponent<Text>("A line of text that is long enough to wrap twice at this width", 28);
  frames(1);
  // The text's height depends on the width it wraps at, so it is read after the frame that gave
  // the label its 370.
  float labelH = text->preferredSize().y;
  EXPECT_GT(labelH, 0);
  EXPECT_NEAR(label->rectSize().y, labelH, 0.01);
  EXPECT_NEAR(label->rectSize().x, 370, 0.01);
  EXPECT_NEAR(panel->rectSize().y, 100 + 150 + labelH + 2 * 5 + 70, 0.01);
}

namespace {
// A 400 x 400 viewport with ten rows of 100 (each a button) and a vertical scroll bar.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Node* view = box(scene(), "View", {0, 0}, {400, 400});
    view->addComponent<RectMask>();
    content = view->createChild("Content");
    RectData& r = content->rect();
    // The content hangs from the viewport's top edge and takes its width, so a size of 0 in x
    // means exactly as wide as the viewport. With the pivot at the top, the height that the fitter
    // adds grows downwards and the first row stays in place.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    content->setSize({0, 0});
    content->addComponent<VerticalLayoutGroup>();
    content->addComponent<ContentSizeFitter>();
    for (int i = 0; i < 10; ++i) {
      Node* row = box(*content, "Row" + std::to_string(i), {0, 0}, {0, 0});
      row->addComponent<LayoutElement>()->preferredHeight = 100;
      row->addComponent<Button>()->onClick.add([this, i] { clicked.push_back(i); });
    }
    Node* barNode = box(scene(), "Bar", {220, 0}, {20, 400});
    Node* handle = box(*barNode, "Handle", {0, 0}, {0, 0});
    handle->rect().anchorMax.x = 1;
    handle->rect().anchorMin.x = 0;
    bar = barNode->addComponent<ScrollBar>();
    bar->handleRect = handle;
    sv = view->addComponent<ScrollView>();
    sv->content = content;
    sv->horizontal = false;
    sv->setVerticalScrollbar(bar);
    // One frame lets the fitter grow the content to 10 x 100 = 1000, so the tests start with 600
    // units hidden below the viewport.
    frames(1);
  }
  // The content's top edge: 200 when scrolled to the start (position 1), 200 + 600 = 800 at the
  // end (position 0).
  float top() const { return content->worldRect().y + content->worldRect().h; }
  Node* content = nullptr;
  ScrollView* sv = nullptr;
  ScrollBar* bar = nullptr;
  std::vector<int> clicked;
};
}  // namespace

TEST_F(ScrollTest, ADragMovesTheContentAndTheNormalisedPosition) {
  sv->movementType = ScrollView::MovementType::Clamped;
  sv->inertia = false;
  EXPECT_NEAR(content->rectSize().y, 1000, 0.01);
  EXPECT_NEAR(sv->verticalNormalizedPosition(), 1, 1e-4);
  EXPECT_NEAR(bar->size(), 0.4f, 1e-4);

  drag({0, -100}, {50, 200}, 6);  // sideways movement is ignored
  // The pointer rose 300 of the 600 hidden units, so the position falls from 1 to 0.5.
  EXPECT_NEAR(sv->verticalNormalizedPosition(), 0.5f, 1e-4);
  EXPECT_NEAR(content->worldPosition().x, 0, 1e-4);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
  EXPECT_TRUE(clicked.empty());  // the press turned into a scroll

  drag({0, -100}, {0, 900}, 4);
  EXPECT_NEAR(sv->verticalNormalizedPosition(), 0, 1e-4);
  // The drag asks for 1000 units but 300 are left; clamping stops it with the content's bottom on
  // the viewport's bottom edge.
  EXPECT_NEAR(content->worldRect().y, -200, 0.01);

  bar->setValue(1);  // the scroll bar drives the content too
  EXPECT_NEAR(top(), 200, 0.01);
  sv->setVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(top(), 200 + 0.75f * 600, 0.01);
  frames(1);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4);
}

TEST_F(ScrollTest, RowsGetTapsOnlyInsideTheViewport) {
  tap({0, 150});   // row 0 spans 200..100
  tap({0, -250});  // row 4 lies below the viewport
  EXPECT_EQ(clicked, std::vector<int>{0});
  // Row 4 does contain this point, spanning -200 to -300, so it is the mask that keeps it from
  // being hit.
  EXPECT_EQ(hitName({0, -250}), "none");
  EXPECT_EQ(hitName({0, -150}), "Row3");
}

TEST_F(ScrollTest, AnElasticPullSpringsBack) {
  sv->inertia = false;
  // The last argument keeps the pointer down, so the stretched state can be measured before the Up
  // event below releases it.
  drag({0, 0}, {0, -300}, 6, false);  // pulling the top of the list down
  float pulled = 200 - top();
  EXPECT_GT(pulled, 20);
  EXPECT_LT(pulled, 300);  // it gives less than the finger moved
  Input::injectPointer(PointerEvent::Up, {0, -300});
  frames(60);
  EXPECT_NEAR(top(), 200, 0.5);
  EXPECT_NEAR(sv->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ScrollTest, AFlickGlidesOnAndComesToRestInBounds) {
  drag({0, -150}, {0, 150}, 3);
  float released = top();
  frames(5);
  EXPECT_GT(top(), released + 20);  // still gliding
  frames(600);
  // The comparison is exact: the glide has to end in a true zero, not just fade towards it.
  EXPECT_EQ(sv->velocity(), Vec2(0, 0));
  EXPECT_GE(sv->verticalNormalizedPosition(), -1e-3);
  EXPECT_LE(sv->verticalNormalizedPosition(), 1 + 1e-3);
}

// The mouse wheel and Page Up / Page Down scroll the list under the pointer, and stop at its
// ends; a list the pointer is not over stays.
TEST_F(ScrollTest, WheelAndPageKeysScrollTheListUnderThePointer) {
  struct Step {
    std::vector<const char*> keys;
    float top;
  } steps[] = {
      {{"wheel down", "wheel down"}, 440}, {{"wheel up"}, 320}, {{"pagedown"}, 720}, {{"pagedown"}, 800},
      {{"pageup", "pageup"}, 200},         {{"wheel up"}, 200},
  };
  Input::injectPointer(PointerEvent::Move, {0, 0});
  frames(1);
  for (const Step& st : steps) {
    for (const char* k : st.keys) Input::injectKey(k);
    frames(1);
    EXPECT_NEAR(top(), st.top, 0.01) << st.keys[0];
  }
  Input::injectPointer(PointerEvent::Move, {0, 300});  // above the viewport
  Input::injectKey("wheel down");
  frames(1);
  EXPECT_NEAR(top(), 200, 0.01) << "not under the pointer";
}

TEST_F(UiTest, AHorizontalStripScrollsSidewaysOnly) {
  Node* view = box(scene(), "Strip", {0, 0}, {300, 100});
  view->addComponent<RectMask>();
  Node* content = box(*view, "Cards", {0, 0}, {900, 100});
  // Anchor and pivot sit on the left edge, so position 0 shows the start of the strip and the 600
  // hidden units lie to the right.
  content->rect().anchorMin = content->rect().anchorMax = {0, 0.5f};
  content->rect().pivot = {0, 0.5f};
  content->setLocalPosition(0, 0);
  auto* sv = view->addComponent<ScrollView>();
  sv->content = content;
  sv->vertical = false;
  sv->inertia = false;
  sv->movementType = ScrollView::MovementType::Clamped;
  frames(1);
  EXPECT_NEAR(sv->horizontalNormalizedPosition(), 0, 1e-4);
  drag({100, 0}, {-200, 80}, 5);  // 300 of the 600 hidden
  EXPECT_NEAR(sv->horizontalNormalizedPosition(), 0.5f, 1e-4);
  EXPECT_NEAR(content->worldPosition().y, 0, 1e-4);
  sv->setNormalizedPosition({1, 0.3f});  // no height is hidden: nothing to scroll up or down
  // At position 1 the content's right edge meets the viewport's right edge at x 150.
  EXPECT_NEAR(content->worldRect().x + 900, 150, 0.01);
  EXPECT_NEAR(content->worldPosition().y, 0, 1e-4);
}
