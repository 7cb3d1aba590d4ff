// Framework widgets driven through the pointer, the tween system and the event center.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "engine/ui/ui.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_widgets.h"
#include "support/engine_fixture.h"

using eng::Node;
using eng::Vec2;

namespace {

// Each test builds real scene nodes, drives them with injected pointer events or direct calls,
// runs frames and reads the result from scales, scroll positions, child nodes or the captured log
// lines. `SetUp` brings up the engine fixture first and then installs the UI and tween systems
// that clicks and glides depend on. Widgets that need their fields at wake-up are put together on
// an inactive node and then activated. `PageFixture` does this for the paging tests and also
// stands for the user's drag. The camera test at the end is pure arithmetic and uses no fixture.
class WidgetsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Ui::install();
    eng::Tween::install();
  }
  /// A framework button `name` of 100 x 100 at `pos` that counts its clicks in `clicks`.
  Node* button(const std::string& name, Vec2 pos, int& clicks) {
    Node* n = scene().createChild(name);
    n->setSize({100, 100});
    n->setLocalPosition(pos.x, pos.y);
    n->addComponent<eng::Image>();
    // The lambda keeps a reference to `clicks`, so the caller's counter must outlive the button.
    n->addComponent<eng::Button>()->onClick.add([&clicks] { ++clicks; });
    n->addComponent<gdk_button>();
    return n;
  }
  // Press and release land on the same point and one frame follows, which makes a single click.
  void tap(Vec2 p) {
    eng::Input::injectPointer(eng::PointerEvent::Down, p);
    eng::Input::injectPointer(eng::PointerEvent::Up, p);
    frames(1);
  }
  // The match is on the whole line, so the expected text must be complete, node name included.
  bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

}  // namespace

// ---- gdk_button

TEST_F(WidgetsTest, DisabledButtonsIgnoreClicksUntilEnabledAgain) {
  int a = 0, b = 0, later = 0;
  button("BtnA", {-200, 0}, a);
  button("BtnB", {200, 0}, b);
  tap({-200, 0});
  EXPECT_EQ(a, 1);

  gdk_game_manager::setButtonEnabled(false);
  EXPECT_TRUE(logged("gdk_button setButtonEnabled False BtnA"));
  EXPECT_TRUE(logged("gdk_button setButtonEnabled False BtnB"));
  tap({-200, 0});
  tap({200, 0});
  EXPECT_EQ(a, 1) << "disabled buttons ignore taps";
  EXPECT_EQ(b, 0);

  // The switch acts on the buttons that exist when it is sent; it is not remembered for buttons
  // made afterwards.
  button("BtnLater", {0, 300}, later);
  tap({0, 300});
  EXPECT_EQ(later, 1) << "a button made after the switch starts enabled";

  gdk_game_manager::setButtonEnabled(true);
  tap({200, 0});
  EXPECT_EQ(b, 1);
}

TEST_F(WidgetsTest, ADestroyedButtonNoLongerListens) {
  int clicks = 0;
  Node* n = button("Btn", {0, 0}, clicks);
  // Taken while the button is alive, so the count includes it, and other listeners do not disturb
  // the comparison below.
  size_t before = gdk_center::Instance().listenerCount("GDK_BUTTON_ENABLED");
  n->destroy();
  frames(1);
  EXPECT_EQ(gdk_center::Instance().listenerCount("GDK_BUTTON_ENABLED"), before - 1);
  gdk_game_manager::setButtonEnabled(false);  // must not reach the dead button
  EXPECT_TRUE(errors.empty());
}

TEST_F(WidgetsTest, ButtonGrowsWhileHeldAndShrinksBackOnRelease) {
  int clicks = 0;
  Node* n = button("Btn", {0, 0}, clicks);
  eng::Input::injectPointer(eng::PointerEvent::Down, {0, 0});
  // Counting 60 frames a second, 13 frames are about 0.217 s, just past the end of the growth.
  frames(13);  // 0.2 s
  EXPECT_NEAR(n->localScale().x, 1.2f, 1e-4);
  eng::Input::injectPointer(eng::PointerEvent::Up, {0, 0});
  frames(1);
  EXPECT_GT(n->localScale().x, 1.0f) << "shrinks over time, no snap";
  // With the frame above this makes 13 after the release, the same time the growth was given.
  frames(12);
  EXPECT_NEAR(n->localScale().x, 1.0f, 1e-4);
  EXPECT_EQ(clicks, 1);
}

// ---- gdk_toggle and gdk_onShow

TEST_F(WidgetsTest, ToggleReportsItsStateAndShowsTheMatchingChild) {
  Node* n = scene().createChild("Toggle");
  n->setSize({100, 100});
  n->addComponent<eng::Image>();
  n->addComponent<eng::Toggle>();
  Node* on = n->createChild("Bg")->createChild("on");  // found below a direct child too
  Node* off = n->createChild("off");
  // Kept inactive so that the callback is in place before `gdk_toggle` wakes.
  n->setActive(false);
  auto* t = n->addComponent<gdk_toggle>();
  std::vector<bool> seen;
  t->OnToggleChanged = [&](bool v) {
    seen.push_back(v);
    // The child "on" is shown while the value is false. At the tap `v` is true and "on" is still
    // shown; at `onData(false)` it is still hidden. The two agree only as long as the children
    // have not been switched yet.
    EXPECT_EQ(on->activeSelf(), v) << "the callback runs before the children change";
  };
  n->setActive(true);

  tap({0, 0});
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());

  // Setting the value from code reports through the same callback as a tap and also updates the
  // engine toggle.
  t->onData(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(n->getComponent<eng::Toggle>()->isOn());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}

TEST_F(WidgetsTest, OnShowPopsInFromNothing) {
  Node* n = scene().createChild("Pop");
  n->addComponent<gdk_onShow>();
  // No frame has run yet, so the scale drops to zero as soon as the component is added, and the
  // node is never seen at full size first.
  EXPECT_EQ(n->localScale().x, 0.0f);
  frames(16);  // 0.25 s
  EXPECT_NEAR(n->localScale().x, 1.0f, 1e-4);
}

// ---- gdk_pageView

namespace {

// A page view 100 wide over a content of `pages` pages, each 100 wide.
struct PageFixture {
  Node* view;
  eng::ScrollView* scroll;
  gdk_pageView* page;
  // Page indices in the order they were reported.
  std::vector<int> changes;

  PageFixture(Node& parent, int pages, float sensitivity = 0) {
    view = parent.createChild("PageView");
    view->setSize({100, 100});
    view->addComponent<eng::Image>();
    Node* content = view->createChild("Content");
    // With the pivot on the left edge, position -50 is where the content begins: three pages span
    // -50 to 250 and page 0 lies over the view.
    content->rect().pivot = {0, 0.5f};
    content->setSize({100.f * pages, 100});
    content->setLocalPosition(-50, 0);
    for (int i = 0; i < pages; ++i) content->createChild("Page" + std::to_string(i));
    // The page view must wake only after the pages, the scroll view, the sensitivity and the
    // callback are set.
    view->setActive(false);
    scroll = view->addComponent<eng::ScrollView>();
    scroll->content = content;
    scroll->vertical = false;
    // Without inertia the scroll view does not drift after a release, so later movement comes from
    // the page view's own glide.
    scroll->inertia = false;
    page = view->addComponent<gdk_pageView>();
    page->sensitivity = sensitivity;
    // The callback holds `this`, so a fixture must not be copied or moved while its view is alive.
    page->OnPageChanged = [this](int i) { changes.push_back(i); };
    view->setActive(true);
  }
  /// A drag from the current position that the user lets go at `release`.
  void dragTo(float release) {
    // The event data stays at its defaults because the drag is judged by the scroll position,
    // which has to change between begin and end.
    eng::PointerEventData d;
    page->onBeginDrag(d);
    scroll->setHorizontalNormalizedPosition(release);
    page->onEndDrag(d);
  }
};

}  // namespace

TEST_F(WidgetsTest, PagePositionsSpreadOverTheScrollRange) {
  struct Case {
    int pages;
    std::vector<float> positions;
  };
  // Page i sits at i / (pages - 1), so five pages are 0.25 apart. A single page gets the same two
  // positions as two pages.
  for (const Case& c : {Case{1, {0, 1}}, Case{2, {0, 1}}, Case{3, {0, 0.5f, 1}}, Case{5, {0, 0.25f, 0.5f, 0.75f, 1}}}) {
    PageFixture f(scene(), c.pages);
    // Exact comparison works because these quarters and halves have exact float values.
    EXPECT_EQ(f.page->posList, c.positions) << c.pages << " pages";
    f.view->destroy();
  }
}

TEST_F(WidgetsTest, ReleasingADragSelectsTheNearestPageAndGlidesThere) {
  struct Case {
    float release;
    int page;
  };
  // Three pages sit at 0, 0.5 and 1, so the borders are 0.25 and 0.75: 0.74 goes to page 1 and
  // 0.76 to page 2. The tie at 0.25 goes to the lower page.
  for (const Case& c : {Case{0.74f, 1}, Case{0.76f, 2}, Case{0.25f, 0}, Case{0.2f, 0}, Case{0.3f, 1}}) {
    PageFixture f(scene(), 3);
    f.dragTo(c.release);
    EXPECT_EQ(f.page->currentPageIndex, c.page) << c.release;
    // Page 0 is reported too, so a fresh view does not count as already being on it.
    EXPECT_EQ(f.changes, std::vector<int>{c.page}) << c.release;
    frames(16);  // the glide lasts 1/4 s
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), f.page->posList[size_t(c.page)], 1e-3) << c.release;
    EXPECT_TRUE(f.page->stopMove);
    // The view goes before `f` does, since its callback writes into `f.changes`.
    f.view->destroy();
    frames(1);
  }
}

TEST_F(WidgetsTest, SensitivityThrowsTheReleaseFurther) {
  PageFixture f(scene(), 3, /*sensitivity=*/2);
  // 0.6 is nearest to page 1 at 0.5; without the throw, 0.2 would fall back to page 0.
  f.dragTo(0.2f);  // from 0: 0.2 + 0.2 * 2 = 0.6
  EXPECT_EQ(f.page->currentPageIndex, 1);
  f.dragTo(0.9f);  // from 0.5: 0.9 + 0.4 * 2 clamps to 1
  EXPECT_EQ(f.page->currentPageIndex, 2);
  EXPECT_EQ(f.changes, (std::vector<int>{1, 2}));
}

TEST_F(WidgetsTest, PageToJumpsOrWarnsAboutAMissingPage) {
  PageFixture f(scene(), 3);
  f.page->pageTo(2);
  EXPECT_EQ(f.page->currentPageIndex, 2);
  // No frame has run, so `pageTo` moves the scroll position at once instead of gliding.
  EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 1.0f, 1e-4);
  f.page->pageTo(2);
  EXPECT_EQ(f.changes, std::vector<int>{2}) << "the same page again is no change";

  // Valid indices are 0 to 2, so these are the first one past each end.
  for (int bad : {3, -1}) {
    f.page->pageTo(bad);
    EXPECT_EQ(f.page->currentPageIndex, 2);
  }
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "页码不存在"), 2);
  EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 1.0f, 1e-4);
}

TEST_F(WidgetsTest, PagesAreRecountedWhenTheContentChanges) {
  PageFixture f(scene(), 3);
  f.scroll->content->createChild("Page3");
  // The width has to grow along with the child to keep each page 100 wide. The recount shows up
  // after the next frame.
  f.scroll->content->setSize({400, 100});
  frames(1);
  EXPECT_EQ(f.page->childCount, 4);
  ASSERT_EQ(f.page->posList.size(), 4u);
  EXPECT_NEAR(f.page->posList[1], 1.0f / 3, 1e-5);
}

TEST_F(WidgetsTest, PageDotsFollowTheCurrentPage) {
  eng::World::get().registerTemplate("Prefabs/Dot", [](Node& root) {
    root.setSize({20, 20});
    root.addComponent<eng::Image>();
    root.addComponent<eng::Toggle>();
    // An offset on purpose: the check for x = 0 below shows that the mask repositions the dots it
    // makes.
    root.setLocalPosition(5, 5);
  });
  PageFixture f(scene(), 3);
  Node* dots = scene().createChild("Dots");
  auto* group = dots->addComponent<eng::ToggleGroup>();
  Node* maskNode = scene().createChild("Mask");
  maskNode->setActive(false);
  auto* mask = maskNode->addComponent<gdk_pageView_mask>();
  mask->toggleGroup = group;
  mask->togglePrefab = "Prefabs/Dot";
  mask->pageView = f.page;
  mask->count = 3;
  // Waking the mask only now lets it see the prefab, the group and the count when it builds its
  // dots.
  maskNode->setActive(true);
  frames(1);
  ASSERT_EQ(mask->toggleList.size(), 3u);
  ASSERT_EQ(dots->childCount(), 3u);
  EXPECT_EQ(dots->child(0)->localPosition().x, 0.0f);
  EXPECT_EQ(group->activeToggle(), mask->toggleList[0]);
  f.page->pageTo(2);
  // No frame runs after `pageTo`, so the dot has to change within the call.
  EXPECT_EQ(group->activeToggle(), mask->toggleList[2]);
  EXPECT_FALSE(mask->toggleList[0]->isOn());
}

// ---- scroll lists and the camera

TEST_F(WidgetsTest, ScrollListPartsClearTheirSampleContent) {
  Node* content = scene().createChild("Content");
  content->createChild("Sample1");
  content->createChild("Sample2")->createChild("Inner");
  content->setActive(false);
  // A spacing other than zero, so that the zero read below must come from the component.
  content->addComponent<eng::VerticalLayoutGroup>()->spacing = 12;
  content->addComponent<gdk_scrollView_content>();
  Node* view = scene().createChild("View");
  view->createChild("Sample");
  view->addComponent<gdk_scrollView>();
  content->setActive(true);
  frames(1);
  EXPECT_EQ(content->childCount(), 0u);
  EXPECT_EQ(view->childCount(), 0u);
  EXPECT_EQ(content->getComponent<eng::VerticalLayoutGroup>()->spacing, 0.0f);
  // The test never adds a fitter, so `gdk_scrollView_content` must have done it.
  auto* fit = content->getComponent<eng::ContentSizeFitter>();
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->horizontalFit, eng::ContentSizeFitter::Fit::Unconstrained);
  EXPECT_EQ(fit->verticalFit, eng::ContentSizeFitter::Fit::PreferredSize);
}

TEST(MainCameraTest, ViewportKeepsTheDesignAspect) {
  struct Case {
    float w, h;
    eng::Rect vp;
  };
  // The design is 720 x 1280. At 1440 x 1280 the picture needs 720 of 1440 units, a width of 0.5,
  // which leaves (1 - 0.5) / 2 = 0.25 on each side. The tall case is the same sum on the height.
  for (const Case& c : {Case{720, 1280, {0, 0, 1, 1}}, Case{1080, 1920, {0, 0, 1, 1}},
                        Case{1440, 1280, {0.25f, 0, 0.5f, 1}},    // twice as wide: bars at the sides
                        Case{720, 2560, {0, 0.25f, 1, 0.5f}}}) {  // twice as tall: bars above and below
    eng::Rect r = gdk_mainCamera::viewportFor(c.w, c.h);
    EXPECT_NEAR(r.x, c.vp.x, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(r.y, c.vp.y, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(r.w, c.vp.w, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(r.h, c.vp.h, 1e-5) << c.w << "x" << c.h;
  }
}
