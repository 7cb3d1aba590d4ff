// Pointer raycast order and event delivery.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace eng;

namespace {

// Records every pointer event it gets as "<name>.<event>".
struct Probe : Component,
               PointerDownHandler,
               PointerUpHandler,
               PointerClickHandler,
               PointerEnterHandler,
               PointerExitHandler,
               BeginDragHandler,
               DragHandler,
               EndDragHandler {
  Probe(std::vector<std::string>* l, bool drags = true) : log(l), takesDrag(drags) {}
  // Borrowed from the test and shared by its probes, so one list shows the order of events across
  // nodes. It must outlive the delivery of events to the probe.
  std::vector<std::string>* log;
  bool takesDrag;
  void note(const char* what) { log->push_back(node()->name() + "." + what); }
  void onPointerDown(PointerEventData&) override { note("down"); }
  void onPointerUp(PointerEventData&) override { note("up"); }
  void onPointerClick(PointerEventData&) override { note("click"); }
  void onPointerEnter(PointerEventData&) override { note("enter"); }
  void onPointerExit(PointerEventData&) override { note("exit"); }
  void onBeginDrag(PointerEventData&) override { note("begindrag"); }
  void onDrag(PointerEventData&) override { note("drag"); }
  void onEndDrag(PointerEventData&) override { note("enddrag"); }
};

// Only clicks, so drags bubble past it.
struct ClickProbe : Component, PointerClickHandler {
  explicit ClickProbe(int* n) : count(n) {}
  int* count;
  void onPointerClick(PointerEventData&) override { ++*count; }
};

struct Thrower : Component, PointerClickHandler {
  void onPointerClick(PointerEventData&) override { throw Error("handler broke"); }
};

}  // namespace

TEST_F(UiTest, RaycastFindsTheTopMostNodeThatTakesPointerInput) {
  Node& s = scene();
  box(s, "Back", {0, 0}, {600, 500});
  box(s, "Under", {-100, 0}, {200, 200});
  box(s, "Over", {0, 0}, {200, 200});  // later sibling: on top of Under where they overlap
  Node* parent = box(s, "Parent", {0, 250}, {200, 100});
  // Positions are relative to the parent: the child's centre is at (50, 250) and it covers x from
  // 0 to 100. That is why (80, 250) hits Child and (-80, 250) hits Parent.
  box(*parent, "Child", {50, 0}, {100, 100});
  Node* label = s.createChild("Label");  // labels let touches through by default
  label->setSize({600, 60});
  label->setLocalPosition(0, -200);
  label->addComponent<Text>("hello");
  Node* group = box(s, "Ghost", {200, -200}, {100, 100});
  group->addComponent<CanvasGroup>()->blocksRaycasts = false;
  Node* off = box(s, "Off", {-200, -200}, {100, 100});
  off->setActive(false);
  Node* quiet = box(s, "Quiet", {200, 200}, {100, 100});
  quiet->getComponent<Image>()->raycastTarget = false;
  Node* view = box(s, "View", {0, -400}, {200, 100});
  view->addComponent<RectMask>();
  box(*view, "Inside", {0, 0}, {100, 100});
  // Covers y from -350 to -250, while the view ends at -350. The probe at (0, -300) is also below
  // Back, which ends at -250, so nothing is hit.
  box(*view, "Clipped", {0, 100}, {100, 100});  // drawn outside its viewport
  // The point (-180, 250) would be inside the unrotated box but is 70 units from the centre of a
  // box now only 20 wide. It falls to Back, whose top edge is exactly y = 250, so a point on an
  // edge counts as inside.
  Node* rotated = box(s, "Rotated", {-250, 250}, {200, 20});
  rotated->setLocalRotation(90);  // now 20 wide, 200 tall

  struct Case {
    Vec2 at;
    const char* expect;
  } cases[] = {
      {{-50, 0}, "Over"},     {{-150, 0}, "Under"},  {{250, 0}, "Back"},    {{80, 250}, "Child"},
      {{-80, 250}, "Parent"}, {{0, -200}, "Back"},   {{200, -200}, "Back"}, {{-200, -200}, "Back"},
      {{200, 200}, "Back"},   {{0, -400}, "Inside"}, {{0, -300}, "none"},   {{-250, 330}, "Rotated"},
      {{-180, 250}, "Back"},  {{0, 600}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(hitName(c.at), c.expect) << c.at.x << "," << c.at.y;

  // The persistent nodes are drawn last, so they are on top of the scene.
  Node* top = box(World::get().persistentRoot(), "Toast", {0, 0}, {100, 100});
  EXPECT_EQ(hitName({0, 0}), "Toast");
  top->destroy();
  // The destroyed node is gone only after a frame has ended, so the second raycast has to wait for
  // it.
  frames(1);
  EXPECT_EQ(hitName({0, 0}), "Over");
}

TEST_F(UiTest, EventsBubbleToTheFirstNodeWithAHandlerAndClickNeedsTheSameNode) {
  std::vector<std::string> log;
  Node* a = box(scene(), "A", {-150, 0}, {200, 200});
  a->addComponent<Probe>(&log);
  box(*a, "Icon", {0, 0}, {50, 50});  // no handler: its events go to A
  box(scene(), "B", {150, 0}, {200, 200})->addComponent<Probe>(&log);

  tap({-150, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click"}));

  log.clear();
  // The pointer still rests on A after the tap, so no new enter precedes the down. All three
  // events are handled in one frame, in the order they were injected.
  Input::injectPointer(PointerEvent::Down, {-150, 0});
  Input::injectPointer(PointerEvent::Move, {150, 0});
  Input::injectPointer(PointerEvent::Up, {150, 0});
  frames(1);
  // The up goes to the pressed node, the drag stays with A, no click anywhere.
  EXPECT_EQ(log,
            (std::vector<std::string>{"A.down", "A.exit", "B.enter", "A.begindrag", "A.drag", "A.up", "A.enddrag"}));

  log.clear();
  // The pointer was last over B, hence B.exit. As the press hit nothing, A gets neither an up nor
  // a click, although the release happens over it.
  Input::injectPointer(PointerEvent::Down, {400, 0});  // on nothing
  Input::injectPointer(PointerEvent::Move, {-150, 0});
  Input::injectPointer(PointerEvent::Up, {-150, 0});
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B.exit", "A.enter"}));
}

TEST_F(UiTest, ADragTakenByAnOuterNodeCancelsThePressBelowIt) {
  std::vector<std::string> log;
  Node* list = box(scene(), "List", {0, 0}, {400, 400});
  list->addComponent<Probe>(&log);
  int clicks = 0;
  // The button handles the click but not the drag, so the drag goes up to List while the press
  // belongs to Row.
  box(*list, "Row", {0, 0}, {300, 80})->addComponent<Button>()->onClick.add([&] { ++clicks; });

  drag({0, 0}, {0, 5}, 1);  // under the drag threshold: still a tap
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "List.begindrag"), 0);

  log.clear();
  drag({0, 0}, {0, 100}, 4);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "List.begindrag"), 1);
  // Each of the four moves covers 25 units. The first one both begins the drag and already
  // delivers a drag event, so there are as many drag events as moves.
  EXPECT_EQ(std::count(log.begin(), log.end(), "List.drag"), 4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "List.enddrag"), 1);
}

TEST_F(UiTest, AMaskOverTheScreenBlocksTheViewsBelowIt) {
  int clicks = 0;
  box(scene(), "Btn", {0, 0}, {200, 100})->addComponent<ClickProbe>(&clicks);
  // It has no handler, but its image takes the hit as the later sibling. Events go up to parents
  // and not to siblings underneath, so Btn gets nothing.
  Node* mask = box(scene(), "Mask", {0, 0}, {720, 1280});
  tap({0, 0});
  EXPECT_EQ(clicks, 0);
  mask->setActive(false);
  tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AFailingHandlerIsReportedAndTheNextEventStillArrives) {
  Node* n = box(scene(), "Bad", {0, 0}, {200, 200});
  n->addComponent<Thrower>();
  int clicks = 0;
  // Sits on the same node as the thrower: both taps must still reach it, and each leaves one
  // reported error.
  n->addComponent<ClickProbe>(&clicks);
  tap({0, 0});
  tap({0, 0});
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("handler broke"), std::string::npos);
}

TEST_F(UiTest, AHandlerMayDestroyTheNodesOfTheEvent) {
  Node* n = box(scene(), "Gone", {0, 0}, {200, 200});
  auto* b = n->addComponent<Button>();
  // The node is destroyed while its own click is being delivered.
  b->onClick.add([n] { n->destroy(); });
  std::vector<std::string> log;
  box(scene(), "Other", {300, 0}, {100, 100})->addComponent<Probe>(&log);
  tap({0, 0});
  EXPECT_EQ(World::get().find("Gone"), nullptr);
  // Presses on the spot where the node was, so press or hover state still pointing at it would
  // show up here. The first move ends at x = 150, outside Other; the second enters it at 300.
  drag({0, 0}, {300, 0}, 2);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(log.front(), "Other.enter");
}
