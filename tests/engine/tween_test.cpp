// Ease curves and tweens, driven frame by frame without the App.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ease.h"
#include "engine/error.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/world.h"

using namespace eng;

namespace {

// ---- ease curves

TEST(Ease, EveryKindStartsAtZeroAndEndsAtOneExactly) {
  for (EaseKind k : kAllEaseKinds) {
    SCOPED_TRACE(easeName(k));
    // Compared without a tolerance, since a bare formula can miss its end: 1 - 2^(-10t) gives
    // about 0.999 at t = 1, so such a curve needs its end pinned.
    EXPECT_EQ(ease(k, 0.f), 0.f);
    EXPECT_EQ(ease(k, 1.f), 1.f);
    // Out of range input is clamped, never extrapolated.
    EXPECT_EQ(ease(k, -0.5f), 0.f);
    EXPECT_EQ(ease(k, 1.5f), 1.f);
  }
}

TEST(Ease, KnownInteriorValues) {
  struct Case {
    EaseKind kind;
    float t, expected;
  };
  // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and OutBounce at
  // 0.2 is 7.5625 * 0.2^2 = 0.3025. Back and Elastic leave the 0..1 range on purpose, so only the
  // input may be clamped, not the result.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::OutCirc, 0.5f, 0.86602540f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.09968184f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(easeName(c.kind)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(ease(c.kind, c.t), c.expected, 1e-5f);
  }
}

// In(t) = 1 - Out(1 - t) for every family, and every in-out curve passes through the middle:
// a typo in one formula breaks these for the whole family.
TEST(Ease, InAndOutMirrorEachOtherAndInOutPassesTheMiddle) {
  // Relies on the order of kAllEaseKinds: Linear at index 0, then In, Out and InOut of each family
  // in turn. A kind added outside such a triple would pair the wrong curves or read past the end.
  for (size_t i = 1; i < kAllEaseKinds.size(); i += 3) {
    EaseKind in = kAllEaseKinds[i], out = kAllEaseKinds[i + 1], inOut = kAllEaseKinds[i + 2];
    SCOPED_TRACE(easeName(in));
    for (float t : {0.1f, 0.33f, 0.5f, 0.8f, 0.95f}) EXPECT_NEAR(ease(in, t), 1 - ease(out, 1 - t), 1e-5f);
    EXPECT_NEAR(ease(inOut, 0.5f), 0.5f, 1e-5f);
    // In-out runs the in curve at double speed for its first half (Back and Elastic use a
    // stronger overshoot and a longer period for their in-out forms).
    if (in != Ease::InBack && in != Ease::InElastic) {
      // For the quadratic family both sides are 0.08: 2 * 0.2^2 on the left, 0.4^2 / 2 on the
      // right.
      EXPECT_NEAR(ease(inOut, 0.2f), ease(in, 0.4f) / 2, 1e-5f);
    }
  }
}

// ---- tweens

class TweenTest : public ::testing::Test {
 protected:
  // Tests count from a fresh start: one expects its seventh frame to have frameCount() 7, and
  // several expect activeCount() to come down to 0.
  void SetUp() override {
    ProcessState::reset();
    Tween::install();
  }
  // Some tests end with tweens still running whose callbacks refer to locals of the finished body,
  // so no frame may be run here.
  void TearDown() override { ProcessState::reset(); }
  /// One frame of the engine's loop as far as tweens see it.
  void frame(float dt = 1.f / 60) {
    // The clock moves first so that the updates see this frame's delta. endFrame() comes last
    // because that is where destroyed nodes and components are removed; tests that count steps
    // around a removal depend on this order.
    Time::advance(dt);
    World::get().update();
    World::get().lateUpdate();
    World::get().endFrame();
  }
  // At the default step 60 frames make one second, so a 0.5 s tween takes 30 frames and a 0.1 s
  // one takes 6.
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  Node* makeNode(const char* name = "N") {
    Node* n = World::get().sceneRoot().createChild(name);
    return n;
  }
};

TEST_F(TweenTest, IntegerCounterCallsOncePerFrameFromStartToTarget) {
  std::vector<int> seen;
  bool done = false;
  Tween::integer(1, 99, 1.f, [&](int v) { seen.push_back(v); }).ease(Ease::Linear).onComplete([&] { done = true; });
  frames(59);
  EXPECT_FALSE(done);
  frame();
  EXPECT_TRUE(done);
  ASSERT_EQ(seen.size(), 60u);  // one call per frame, none after the end
  EXPECT_EQ(seen.front(), 3);   // 1 + 98/60 rounded
  EXPECT_EQ(seen.back(), 99);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  frames(5);
  EXPECT_EQ(seen.size(), 60u);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, LongTweenLastsItsFullDuration) {
  float last = 0;
  bool done = false;
  Tween::value(0.f, 70.f, 70.f, [&](float v) { last = v; }).ease(Ease::Linear).onComplete([&] { done = true; });
  int n = 0;
  // The cap makes a tween that never completes fail the count below instead of hanging the test.
  while (!done && n < 10000) {
    frame();
    ++n;
  }
  // The count is exact because 1/60 has no exact float: elapsed time summed with too much rounding
  // could end the tween a frame early or late.
  EXPECT_EQ(n, 70 * 60);
  EXPECT_EQ(last, 70.f);
}

TEST_F(TweenTest, FollowsScaledTimeUnlessUnscaled) {
  float scaled = 0, real = 0;
  Tween::value(0.f, 1.f, 1.f, [&](float v) { scaled = v; }).ease(Ease::Linear);
  Tween::value(0.f, 1.f, 1.f, [&](float v) { real = v; }).ease(Ease::Linear).unscaled();
  Time::setTimeScale(0.5f);
  frames(30);
  // 30 frames are half a second of real time, and half of that, 0.25 s, at scale 0.5.
  EXPECT_NEAR(scaled, 0.25f, 1e-4f);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  Time::setTimeScale(0);
  frames(10);
  EXPECT_NEAR(scaled, 0.25f, 1e-4f);  // paused game, paused tween
  Time::setTimeScale(1);
}

// A held clock stops game time whatever the scale, keeps the scale for afterwards, and leaves
// real time and unscaled tweens running.
TEST_F(TweenTest, AHeldClockStopsGameTimeAndKeepsTheScale) {
  float scaled = 0, real = 0;
  Tween::value(0.f, 1.f, 1.f, [&](float v) { scaled = v; }).ease(Ease::Linear);
  Tween::value(0.f, 1.f, 1.f, [&](float v) { real = v; }).ease(Ease::Linear).unscaled();
  Time::setTimeScale(2);
  Time::setPaused(true);
  // Read after the pause and before the frames, so the exact comparison below shows that held
  // frames add nothing at all.
  const double t = Time::time();
  frames(15);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(Time::time(), t);
  EXPECT_EQ(Time::deltaTime(), 0);
  EXPECT_NEAR(real, 0.25f, 1e-4f);
  EXPECT_EQ(Time::timeScale(), 2) << "the speed-up is kept";
  Time::setPaused(false);
  frames(15);
  // 15 frames at scale 2 give 0.5 s. Any time leaked from the held frames would push the value
  // above that.
  EXPECT_NEAR(scaled, 0.5f, 1e-4f) << "and applies again";
  Time::setTimeScale(1);
}

TEST_F(TweenTest, DelayReadsStartValueWhenItEnds) {
  Node* n = makeNode();
  Tween::moveX(n, 100, 0.5f).delay(0.5f).ease(Ease::Linear);
  n->setLocalPosition(Vec3{40, 7, 3});  // moved while the tween waits
  frames(30);
  EXPECT_FLOAT_EQ(n->localPosition().x, 40);
  frames(15);
  // Halfway from 40 to 100 is 70. A start value read when the tween was made, at x = 0, would give
  // 50 here.
  EXPECT_NEAR(n->localPosition().x, 70, 1e-3f);
  frames(15);
  // The y and z set during the delay survive, so moveX writes x alone.
  EXPECT_EQ(n->localPosition(), (Vec3{100, 7, 3}));
}

TEST_F(TweenTest, NodeAndComponentPropertiesReachTheirTargets) {
  Node* n = makeNode();
  auto* img = n->addComponent<Image>();
  auto* text = n->addComponent<Text>("hi");
  auto* group = n->addComponent<CanvasGroup>();
  // Six tweens run on one node at once, each on its own property. The end values are compared
  // exactly, even for OutBack, which overshoots 2 before it settles there.
  Tween::move(n, Vec3{10, 20, 1}, 0.25f);
  Tween::scale(n, 2.f, 0.25f).ease(Ease::OutBack);
  Tween::rotate(n, 90, 0.25f);
  Tween::color(img, Color{1, 0, 0, 0.5f}, 0.25f);
  Tween::fade(text, 0.f, 0.25f);
  Tween::fade(group, 0.25f, 0.25f);
  frames(15);
  EXPECT_EQ(n->localPosition(), (Vec3{10, 20, 1}));
  EXPECT_EQ(n->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(n->localRotation(), 90.f);
  EXPECT_EQ(img->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(text->color().a, 0.f);
  EXPECT_EQ(group->alpha, 0.25f);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, TweenDiesWithItsNodeWithoutCompleting) {
  Node* n = makeNode();
  NodeRef ref = n->weak();
  bool done = false;
  int steps = 0;
  Tween::scale(n, 3.f, 1.f).onComplete([&] { done = true; }).onStep([&] { ++steps; });
  // A value tween has no target of its own; bind() ties its life to the node and makes countFor()
  // include it.
  Tween::value(0.f, 1.f, 1.f, [](float) {}).bind(n);
  frames(10);
  EXPECT_EQ(Tween::countFor(n), 2);
  n->destroy();
  frame();  // flushed: the node is gone, the tweens must not touch it
  EXPECT_TRUE(ref.expired());
  frames(60);
  EXPECT_FALSE(done);
  // The count stays at 10, so a destroyed node's tween takes no step even in the frame that
  // flushes the node. A component's tween still takes one, as the next test shows.
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, ComponentTweenDiesWithItsComponent) {
  Node* n = makeNode();
  auto* img = n->addComponent<Image>();
  auto* text = n->addComponent<Text>("7");
  Tween t = Tween::fade(img, 0.f, 1.f);
  int steps = 0;
  Tween bound = Tween::value(0.f, 1.f, 1.f, [&](float) { ++steps; }).bind(text);
  frames(5);
  n->destroyComponent(img);
  n->destroyComponent(text);
  frames(2);
  EXPECT_FALSE(t.active());
  EXPECT_FALSE(bound.active());
  EXPECT_EQ(steps, 6);  // removal waits for the end of the next frame; after it, no more steps
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  std::vector<float> v;
  int completions = 0;
  Tween::value(0.f, 10.f, 0.5f, [&](float x) { v.push_back(x); })
      .ease(Ease::Linear)
      .loops(3, LoopType::Yoyo)
      .onComplete([&] { ++completions; });
  // Three passes of 30 frames each. v[i] is the value after frame i + 1, so v[29] is the first
  // peak and v[59] the return to the start. An odd number of passes ends at the target, an even
  // one would end at 0.
  frames(90);
  ASSERT_EQ(v.size(), 90u);
  EXPECT_NEAR(v[14], 5.f, 1e-3f);  // out
  EXPECT_NEAR(v[29], 10.f, 1e-3f);
  EXPECT_NEAR(v[44], 5.f, 1e-3f);  // back
  EXPECT_NEAR(v[59], 0.f, 1e-3f);
  EXPECT_NEAR(v[74], 5.f, 1e-3f);  // out again
  EXPECT_EQ(v[89], 10.f);
  EXPECT_EQ(completions, 1);
  frames(10);
  EXPECT_EQ(v.size(), 90u);
}

TEST_F(TweenTest, EndlessRestartLoopNeverCompletes) {
  Node* n = makeNode();
  bool done = false;
  Tween t = Tween::moveX(n, 60, 0.5f).ease(Ease::Linear).loops(-1).onComplete([&] { done = true; });
  // Seven whole passes and half of the eighth: each restarts from x = 0, so the node stands at 60
  // / 2 = 30.
  frames(30 * 7 + 15);
  EXPECT_NEAR(n->localPosition().x, 30, 1e-2f);
  EXPECT_FALSE(done);
  EXPECT_TRUE(t.active());
  t.kill();
  EXPECT_FALSE(done);
  EXPECT_FALSE(t.active());
}

TEST_F(TweenTest, KillAllOfATargetWithAndWithoutCompletion) {
  Node* a = makeNode("A");
  Node* b = makeNode("B");
  auto* img = a->addComponent<Image>();
  int doneA = 0, doneB = 0;
  Tween::scale(a, 2.f, 1.f).onComplete([&] { ++doneA; });
  Tween::fade(img, 0.f, 1.f).onComplete([&] { ++doneA; });
  Tween::scale(b, 2.f, 1.f).onComplete([&] { ++doneB; });
  frames(3);
  // Two are found because killing by node also reaches the tween on its Image component.
  EXPECT_EQ(Tween::killAll(a), 2);
  frames(3);
  EXPECT_EQ(doneA, 0);
  // After three frames OutQuad is at 1 - 0.95^2 = 0.0975, so the scale is about 1.1.
  EXPECT_LT(a->localScale().x, 1.5f);  // stopped where it was
  EXPECT_EQ(Tween::countFor(b), 1);

  Tween::scale(a, 4.f, 1.f).onComplete([&] { ++doneA; });
  frames(3);
  // With completion asked for, the end value and the callback both arrive inside this call, with
  // no frame in between. doneA is 1 and not 3 because the two tweens killed earlier never
  // reported.
  EXPECT_EQ(Tween::killAll(a, true), 1);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(a->localScale().x, 4.f);  // jumped to the end
  frames(60);
  EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, KillAllFindsTweensBoundLaterAndCompletesThemInScheduleOrder) {
  Node* a = makeNode("A");
  Node* b = makeNode("B");
  std::vector<std::string> order;
  Tween first = Tween::value(0.f, 1.f, 1.f, [](float) {}).bind(a).onComplete([&] { order.push_back("first"); });
  Tween::value(0.f, 1.f, 1.f, [](float) {}).bind(b).onComplete([&] { order.push_back("second"); });
  // Binding again moves a tween instead of adding a second owner, so A's count drops to 0.
  // Completion order must come from scheduling: in order of binding to B, "second" would come
  // first.
  first.bind(b);  // moved over after the second was scheduled
  EXPECT_EQ(Tween::countFor(a), 0);
  EXPECT_EQ(Tween::killAll(a), 0);
  EXPECT_EQ(Tween::countFor(b), 2);
  frames(2);
  EXPECT_EQ(Tween::killAll(b, true), 2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Tween::countFor(b), 0);
  frames(1);
  EXPECT_EQ(Tween::killAll(b), 0);
}

TEST_F(TweenTest, KillByHandleOnlyStopsThatTween) {
  float x = 0, y = 0;
  Tween tx = Tween::value(0.f, 1.f, 1.f, [&](float v) { x = v; });
  Tween::value(0.f, 1.f, 1.f, [&](float v) { y = v; });
  frames(10);
  tx.kill();
  // Both tweens run alike up to here, at about 0.31. Ten frames later the live one is at about
  // 0.56, which is what the comparison with y relies on.
  float frozen = x;
  frames(10);
  EXPECT_EQ(x, frozen);
  EXPECT_GT(y, frozen);
  tx.kill(true);  // already dead: nothing happens
  // Completing a live tween would have moved x to 1.
  EXPECT_EQ(x, frozen);
}

TEST_F(TweenTest, TweenStartedInCompletionBeginsNextFrame) {
  std::vector<float> second;
  long secondFirstFrame = -1;
  Tween::delayedCall(0.1f, [&] {
    Tween::value(5.f, 6.f, 0.5f, [&](float v) {
      if (second.empty()) secondFirstFrame = Time::frameCount();
      second.push_back(v);
    }).ease(Ease::Linear);
  });
  frames(6);  // the call runs in frame 6
  // A tween made while the tweens are being stepped must not be stepped in that same pass, or it
  // would lose part of its first frame.
  EXPECT_TRUE(second.empty());
  frame();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(secondFirstFrame, 7);
  EXPECT_NEAR(second[0], 5.f + 1.f / 30, 1e-4f);  // one full frame in, nothing skipped
}

TEST_F(TweenTest, ThrowingCallbacksEndOnlyThemselves) {
  int errors = 0;
  // The subscriber holds a reference to the local errors, so it has to be unsubscribed before the
  // test returns.
  int sub = Log::subscribe([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
  int steps = 0;
  bool otherDone = false;
  Tween::integer(0, 10, 0.1f, [&](int) {
    ++steps;
    throw std::runtime_error("boom");
  }).onComplete([] { throw std::runtime_error("bang"); });
  Tween::value(0.f, 1.f, 0.1f, [](float) {}).onComplete([&] { otherDone = true; });
  frames(10);
  Log::unsubscribe(sub);
  EXPECT_EQ(steps, 6);  // kept stepping after each throw
  // Six throws from the steps and one from onComplete, each logged once as an error.
  EXPECT_EQ(errors, 7);
  EXPECT_TRUE(otherDone);
}

TEST_F(TweenTest, PathModesShareTimeDifferently) {
  // From (0,0): a 100-unit segment to the right, then a 300-unit one up.
  const std::vector<Vec3> pts = {{100, 0, 0}, {100, 300, 0}};
  Node* a = makeNode("A");
  Node* b = makeNode("B");
  // The node's own position is the path's implicit first point. By length the first leg gets
  // 100/400 of the second, 0.25 s; with equal segment times each leg gets 0.5 s, so the longer one
  // is run three times as fast.
  Tween::path(a, pts, 1.f, PathMode::ConstantSpeed).ease(Ease::Linear);
  Tween::path(b, pts, 1.f, PathMode::EqualSegmentTime).ease(Ease::Linear);
  frames(30);                                     // halfway in time
  EXPECT_NEAR(a->localPosition().x, 100, 1e-3f);  // 200 of 400 units: 100 up the second leg
  EXPECT_NEAR(a->localPosition().y, 100, 1e-2f);
  EXPECT_NEAR(b->localPosition().x, 100, 1e-3f);  // end of the first of two legs
  EXPECT_NEAR(b->localPosition().y, 0, 1e-2f);
  frames(30);
  EXPECT_EQ(a->localPosition(), (Vec3{100, 300, 0}));
  EXPECT_EQ(b->localPosition(), (Vec3{100, 300, 0}));
  // A path without points is refused by the call itself, before any frame runs.
  EXPECT_THROW(Tween::path(a, {}, 1.f), Error);
}

TEST_F(TweenTest, ZeroLengthTweensFinishOnTheirFirstPass) {
  Node* n = makeNode();
  int calls = 0;
  Tween::scale(n, 3.f, 0).onComplete([&] { ++calls; });
  Tween::delayedCall(0, [&] { ++calls; });
  // The weights tell the calls apart: 1 + 1 + 10 = 12 means each ran once and the counter gave
  // only its target. An extra call with the start value would make it 112.
  Tween::integer(0, 5, 0, [&](int v) { calls += v == 5 ? 10 : 100; });
  frame();
  EXPECT_EQ(n->localScale().x, 3.f);
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float v = 0;
  Tween::value(0.f, 1.f, 1.f, [&](float x) { v = x; });
  frames(30);
  // OutQuad at half time is 1 - 0.5^2 = 0.75, where linear would give 0.5. This default is why
  // tests that check values midway ask for Linear.
  EXPECT_NEAR(v, 0.75f, 1e-4f);
}

}  // namespace
