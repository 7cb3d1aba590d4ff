// The guides on a headless scene's guide layer: the picture bubble, the registry of finished
// guides, the sliding arrow, the letter-linking guide's tracing, and the arrow guides.
#include "tutorials/guides.h"

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui.h"
#include "framework/gdk_center.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_scene_manager.h"
#include "gameplay/gp_events.h"
#include "guide_templates.h"
#include "support/engine_fixture.h"

using eng::Node;

namespace {

// Drives the tutorial guides with injected pointer events and direct button calls, then reads back
// their nodes, bubbles and module state. The fixture builds a small world with one scene, a 720 by
// 1280 canvas and two guide modules. A guide test opens a guide, acts on it and lets frames pass
// before it looks, because tweens, delayed views and closing take effect over later frames. Where
// a guide is expected to close, the test holds a weak reference and stops using the guide's raw
// pointer.
struct PlainScene : gdk_base_scene {};

class GuidesTest : public EngineTest {
 protected:
  // The order matters: the module table, the scene and the guide templates are registered before
  // startUp() and loadScene() run. Preferences are wiped first, so the list of finished guides
  // starts empty whatever ran before.
  void SetUp() override {
    EngineTest::SetUp();
    eng::Ui::install();
    eng::Tween::install();
    eng::Prefs::get().deleteAll();
    using M = gdk_module_manger;
    M::setModuleTable({M::factory<GameGuideModule>(), M::factory<SelectGuideModule>()});
    auto& w = eng::World::get();
    w.registerScene(SceneID::START, [](Node& root) {
      root.createChild("Root")->addComponent<PlainScene>();
      root.createChild("Canvas")->setSize({720, 1280});
    });
    registerGuideTemplates();
    w.startUp();
    gdk_scene_manager::loadScene(SceneID::START);
    frames(2);
  }
  // A listener may capture locals of a test body that has already returned, so the subscriptions
  // go before the base teardown runs.
  void TearDown() override {
    subs.clear();
    EngineTest::TearDown();
  }
  // G must be the component that sits on the guide registered under path. The frame in between
  // lets the new guide run once, so its first bubble is there when the caller looks.
  template <class G>
  G* open(const std::string& path) {
    Node* n = gdk_game_manager::showGuide(path);
    frames(1);
    return n->getComponent<G>();
  }
  // Looks only at direct children of the guide's box. Destroyed nodes can still be listed there,
  // so they are skipped; otherwise a bubble being replaced would count twice.
  static std::vector<GuideAlert*> bubbles(BaseGuideLayer* g) {
    std::vector<GuideAlert*> out;
    for (auto& c : g->box->children())
      if (auto* a = c->getComponent<GuideAlert>(); a && !c->destroyed()) out.push_back(a);
    return out;
  }
  // A missing sprite gives an empty string, so a comparison fails with a readable message instead
  // of dereferencing null.
  static std::string picture(GuideAlert* a) { return a->infoImg->sprite() ? a->infoImg->sprite()->path() : ""; }
  // Adds 1 for each child not marked destroyed, so lines already removed but still listed don't
  // count.
  static size_t liveChildren(Node* n) {
    size_t k = 0;
    for (auto& c : n->children()) k += !c->destroyed();
    return k;
  }
  // Pointer gestures over cells, one frame per event.
  void down(Node* n) { send(eng::PointerEvent::Down, n); }
  void over(Node* n) { send(eng::PointerEvent::Move, n); }
  void up(Node* n) { send(eng::PointerEvent::Up, n); }
  // Aims at the node's world position, so the event reaches whatever the UI finds there, as a
  // finger would. The frame then lets it be handled before the next one.
  void send(eng::PointerEvent::Type t, Node* n) {
    eng::Input::injectPointer(t, {n->worldPosition().x, n->worldPosition().y});
    frames(1);
  }
  // Two ways to be gone: the reference no longer locks, or the node still exists but is marked
  // destroyed.
  bool alive(const eng::NodeRef& r) {
    Node* n = eng::lock(r);
    return n && !n->destroyed();
  }
  gp::Listeners subs;
};

}  // namespace

TEST_F(GuidesTest, BubbleNumbersOutsideOneToEightShowPictureNine) {
  struct Case {
    int id;
    const char* path;
  };
  const Case cases[] = {{0, "Textures/Guide/infoImg/9"},  {9, "Textures/Guide/infoImg/9"},
                        {12, "Textures/Guide/infoImg/9"}, {-1, "Textures/Guide/infoImg/9"},
                        {1, "Textures/Guide/infoImg/1"},  {8, "Textures/Guide/infoImg/8"}};
  for (const auto& c : cases) EXPECT_EQ(GuideAlert::picturePath(c.id), c.path) << c.id;

  // On screen: the picture at its own size, the button only with a callback.
  auto* g = open<CoinBonusGuide>(GuideID::COIN_BONUS);
  // An assertion rather than an expectation, since the next line indexes the list and must not run
  // on an empty one.
  ASSERT_EQ(bubbles(g).size(), 1u);
  GuideAlert* a = bubbles(g)[0];
  EXPECT_EQ(picture(a), "Textures/Guide/infoImg/4");
  // Without the picture on disk the size check is skipped; the path checks still hold.
  if (auto s = eng::Resources::trySprite("Textures/Guide/infoImg/4")) {
    EXPECT_FLOAT_EQ(a->infoImg->node()->rectSize().x, static_cast<float>(s->width()));
  }
  EXPECT_TRUE(a->btn->activeSelf());
  // The same bubble is reused without a callback, so its visible button has to be hidden again,
  // not just left at a default.
  for (int id : {0, 9, 12}) {
    a->OnData(id);
    EXPECT_EQ(picture(a), "Textures/Guide/infoImg/9") << id;
    EXPECT_FALSE(a->btn->activeSelf());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GuidesTest, TheRegistryRecordsAFinishedGuideOnceAndMarksItsRecords) {
  auto& m = *GDK::ModuleManger.Module<GameGuideModule>();
  // Finishing guide 4 before any records are loaded shows that the saved list marks them later:
  // both records of guide 4 come out ended, while guide 3 stays open until its own endGuide(). The
  // list holds each id once, followed by a comma, in finishing order.
  m.endGuide(4);
  m.endGuide(4);
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "4,");
  m.setGameGuideModelArray({{3, 0, false}, {4, 1, false}, {4, 2, false}});
  EXPECT_TRUE(m.getIndex2GameGuideModel(1)->end);
  EXPECT_TRUE(m.getIndex2GameGuideModel(2)->end);
  EXPECT_FALSE(m.getGuideID2GameGuideModel(3)->end);
  m.endGuide(3);
  EXPECT_TRUE(m.getGuideID2GameGuideModel(3)->end);
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "4,3,");
  EXPECT_FALSE(m.getGuideID2GameGuideModel(7).has_value());
  EXPECT_FALSE(m.getIndex2GameGuideModel(9).has_value());
}

TEST_F(GuidesTest, TheArrowSlidesToItsEndAndBackEverySecond) {
  Node* arrow = scene().createChild("Arrow");
  arrow->setLocalPosition(400, 400);  // anywhere: arrowMove starts it at startPos
  // Left running, this tween would pull x towards 900 and break the range checks below.
  eng::Tween::moveX(arrow, 900, 5);   // a tween of its own that arrowMove stops
  // The last argument is the start and the one before it the far end: x goes from 100 to 50 and
  // back within 60 frames.
  BaseGuideLayer::arrowMove(arrow, {50, 100, 0}, {100, 100, 0});
  EXPECT_FLOAT_EQ(arrow->localPosition().x, 100);
  for (int second = 0; second < 3; ++second) {  // and again, for as long as it lives
    float least = 1e9f;
    for (int f = 0; f < 60; ++f) {
      frames(1);
      least = std::min(least, arrow->localPosition().x);
      EXPECT_FLOAT_EQ(arrow->localPosition().y, 100);
    }
    EXPECT_NEAR(least, 50, 1.5) << "second " << second;
    EXPECT_NEAR(arrow->localPosition().x, 100, 1.5) << "second " << second;
  }
}

TEST_F(GuidesTest, LetterGuideOnlyTheFirstCellStartsAndAnIncompleteTraceKeepsTheStep) {
  auto* g = open<SelectGuide>(GuideID::SELECT);
  ASSERT_EQ(g->itemList.size(), 3u);
  Node *c = g->itemList[0], *a = g->itemList[1], *t = g->itemList[2];
  EXPECT_EQ(c->getComponent<SelectGuideItem>()->letter, "C");
  EXPECT_EQ(liveChildren(g->LineBgBox), 2u);  // hint lines C-A and A-T
  auto& state = *GDK::ModuleManger.Module<SelectGuideModule>();

  // The whole gesture is played from the wrong cell, to show that moving on to T doesn't begin a
  // trace either.
  down(a);  // the second cell: nothing starts
  EXPECT_FALSE(state.isTouch);
  over(t);
  up(t);
  EXPECT_EQ(liveChildren(g->LineBox), 0u);

  down(c);
  EXPECT_TRUE(state.isTouch);
  EXPECT_TRUE(c->findChildDirect("Image")->activeSelf());
  over(t);  // skipping A is ignored
  // The index is the position of the last accepted cell: 0 for C, 1 for A, and -1 once the trace
  // is dropped.
  EXPECT_EQ(state.touchMoveIndex, 0);
  over(a);
  EXPECT_EQ(state.touchMoveIndex, 1);
  EXPECT_EQ(liveChildren(g->LineBox), 1u);
  EXPECT_TRUE(g->moveLineItem->activeSelf());
  up(a);  // released after two of three: incomplete
  EXPECT_EQ(state.touchMoveIndex, -1);
  EXPECT_EQ(liveChildren(g->LineBox), 0u);
  EXPECT_FALSE(g->moveLineItem->activeSelf());
  EXPECT_EQ(g->step, 0);
  ASSERT_EQ(bubbles(g).size(), 1u);
  EXPECT_EQ(picture(bubbles(g)[0]), "Textures/Guide/infoImg/1");
  frames(20);  // the highlights shrink away
  EXPECT_FALSE(c->findChildDirect("Image")->activeSelf());
  EXPECT_EQ(c->findChildDirect("textStr")->getComponent<eng::Text>()->color().r, 0);
}

TEST_F(GuidesTest, LetterGuideTwoCompleteTracesFinishIt) {
  std::vector<std::string> answers;
  // Joins the letters and the flag into one string, so C, A, T with false is recorded as
  // "CAT/false".
  subs.on<std::vector<std::string>, bool>(EventID::OPEN_TRUE_ANSWER, [&](std::vector<std::string> l, bool b) {
    std::string s;
    for (auto& x : l) s += x;
    answers.push_back(s + (b ? "/true" : "/false"));
  });
  auto* g = open<SelectGuide>(GuideID::SELECT);
  eng::NodeRef ref = g->node()->weak();
  Node *c = g->itemList[0], *a = g->itemList[1], *t = g->itemList[2];

  down(c), over(a), over(t);
  // Counted before the release, while the traced lines are still up.
  EXPECT_EQ(liveChildren(g->LineBox), 2u);  // C-A and A-T traced
  up(t);
  EXPECT_EQ(answers, std::vector<std::string>{"CAT/false"});
  EXPECT_EQ(g->step, 1);
  ASSERT_EQ(bubbles(g).size(), 1u) << "the first bubble goes before the second shows";
  EXPECT_EQ(picture(bubbles(g)[0]), "Textures/Guide/infoImg/2");

  down(c);  // step 2 starts on A
  EXPECT_FALSE(GDK::ModuleManger.Module<SelectGuideModule>()->isTouch);
  up(c);
  // The cells keep their places in itemList; only the expected order changes, from C, A, T to A,
  // C, T.
  down(a), over(c), over(t), up(t);
  EXPECT_EQ(answers, (std::vector<std::string>{"CAT/false", "ACT/false"}));
  EXPECT_TRUE(alive(ref));
  // At 50 passes a framework second the delay is 5 passes, so 10 frames leave a margin. After this
  // g may dangle, and only ref is used.
  frames(10);  // 0.1 framework seconds
  EXPECT_FALSE(alive(ref));
  EXPECT_TRUE(errors.empty());
}

TEST_F(GuidesTest, ArrowGuidesShowTheirViewAfterASecondAndCloseFromTheirBubble) {
  auto* g = open<ShuffleGuide>(GuideID::SHUFFLE);
  eng::NodeRef ref = g->node()->weak();
  EXPECT_FALSE(g->view->activeSelf());
  EXPECT_EQ(picture(bubbles(g)[0]), "Textures/Guide/infoImg/3");
  // Start positions are read while the view is still hidden, as the reference for the 50-unit
  // slides.
  float x1 = g->arrow1->localPosition().x, x2 = g->arrow2->localPosition().x;
  frames(55);  // one framework second is 50 passes
  EXPECT_TRUE(g->view->activeSelf());
  float least = x1, most = x2;
  // Samples 60 frames, a full there-and-back cycle, keeping the leftmost x of arrow1 and the
  // rightmost of arrow2.
  for (int f = 0; f < 60; ++f, frames(1)) {
    least = std::min(least, g->arrow1->localPosition().x);
    most = std::max(most, g->arrow2->localPosition().x);
  }
  EXPECT_NEAR(least, x1 - 50, 1.5);  // arrow1 slides 50 units left, arrow2 50 right
  EXPECT_NEAR(most, x2 + 50, 1.5);
  g->view->findChildDirect("BtnShuffle")->getComponent<eng::Button>()->onClick.invoke("test");
  EXPECT_TRUE(errors.empty()) << "nobody listens to the shuffle event, and that is fine";
  bubbles(g)[0]->btn->getComponent<eng::Button>()->onClick.invoke("test");
  frames(10);
  EXPECT_FALSE(alive(ref));
}

TEST_F(GuidesTest, TheAddBonusBubbleRunsTheGuidesCallback) {
  auto* g = open<AddBonusGuide>(GuideID::ADD_BONUS);
  int ran = 0;
  // Set after the bubble already exists, so the click must read the guide's callback at that
  // moment, not a copy taken at opening.
  g->callback = [&] { ++ran; };
  EXPECT_EQ(picture(bubbles(g)[0]), "Textures/Guide/infoImg/5");
  bubbles(g)[0]->btn->getComponent<eng::Button>()->onClick.invoke("test");
  EXPECT_EQ(ran, 1);
}

TEST_F(GuidesTest, SkillGuideTipsClearTheGuideAndShowTheNextPicture) {
  auto* two = open<SkillTwoGuide>(GuideID::SKILL_TWO);
  EXPECT_EQ(picture(bubbles(two)[0]), "Textures/Guide/infoImg/6");
  EXPECT_FALSE(bubbles(two)[0]->btn->activeSelf());
  // Waits past the one-second delay, so onTip() has to clear a view that has had time to appear.
  frames(55);
  two->onTip();
  frames(1);
  EXPECT_EQ(liveChildren(two->view), 0u);
  ASSERT_EQ(bubbles(two).size(), 1u);
  EXPECT_EQ(picture(bubbles(two)[0]), "Textures/Guide/infoImg/7");
  EXPECT_FLOAT_EQ(bubbles(two)[0]->node()->localPosition().y, -300);

  auto* three = open<SkillThreeGuide>(GuideID::SKILL_THREE);
  EXPECT_FALSE(three->ListBoxBg->activeSelf());
  // Called here without that wait: the list background must appear through the tip itself.
  three->onTip();
  frames(1);
  EXPECT_TRUE(three->ListBoxBg->activeSelf());
  EXPECT_EQ(picture(bubbles(three)[0]), "Textures/Guide/infoImg/9");
  EXPECT_TRUE(errors.empty());
}
