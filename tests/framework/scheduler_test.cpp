/*
 * Pins down on which frame the framework's timers fire and how they behave together. Work is
 * queued through gdk_runTime or gdk_coroutineAnimators, and running frames then advances the
 * shared coroutine list. Since a pass is a fixed step of the framework's own clock, expected times
 * are written as pass counts and not as seconds. The remaining tests cover clearing, failures,
 * scene loads and target nodes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/gdk_coroutine.h"
#include "support/engine_fixture.h"

namespace {
class SchedulerTest : public EngineTest {
 protected:
  // One scheduler pass is one frame of the persistent coroutine node.
  int passesUntil(const bool& flag, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (flag) return i;
    }
    return -1;
  }
};
}  // namespace

TEST_F(SchedulerTest, SetTimeOutFiresAfterTheSinglePrecisionTickCount) {
  struct Case {
    float delay;
    int pass;
  } cases[] = {{0.0f, 2}, {0.1f, 6}, {0.25f, 14}, {0.5f, 26}, {1.0f, 52}, {2.0f, 102}, {3.0f, 152}};
  for (auto c : cases) {
    bool fired = false;
    int calls = 0;
    gdk_runTime::setTimeOut(
        [&] {
          fired = true;
          ++calls;
        },
        c.delay);
    EXPECT_EQ(passesUntil(fired), c.pass) << "delay " << c.delay;
    // Five further passes show that the timeout does not repeat.
    frames(5);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(SchedulerTest, TimeScaleDoesNotAffectFrameworkWaits) {
  eng::Time::setTimeScale(2);
  bool fired = false;
  gdk_runTime::setTimeOut([&] { fired = true; }, 1.0f);
  // The same 52 passes as for 1 s in the table above, at twice the time scale.
  EXPECT_EQ(passesUntil(fired), 52);
}

TEST_F(SchedulerTest, AFinishingRoutineDoesNotSkipTheOthers) {
  std::vector<int> order;
  gdk_runTime::setTimeOut([&] { order.push_back(1); }, 0);
  gdk_runTime::setTimeOut([&] { order.push_back(2); }, 0);
  gdk_runTime::setTimeOut([&] { order.push_back(3); }, 0);
  // All three finish on the same pass, so they are removed while the list is being walked.
  // Removing one must not make the walk step over its neighbour.
  frames(2);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(gdk_coroutine::Instance().coroutineList.empty());
}

TEST_F(SchedulerTest, IntervalRunsUntilClearedAndClearOfAFinishedHandleIsHarmless) {
  int calls = 0;
  auto h = gdk_runTime::setInterval([&] { ++calls; }, 0.1f);
  // The first call comes on pass 6 and the next one 5 passes later, on pass 11. After clear, 30
  // more passes would have brought six further calls.
  frames(6);
  EXPECT_EQ(calls, 1);
  frames(5);
  EXPECT_EQ(calls, 2);
  gdk_runTime::clear(h);
  frames(30);
  EXPECT_EQ(calls, 2);
  auto done = gdk_runTime::setTimeOut([] {}, 0);
  // The timeout has fired by pass 2, so its handle is already finished when it is cleared.
  frames(3);
  gdk_runTime::clear(done);
  gdk_runTime::clear(nullptr);
}

TEST_F(SchedulerTest, FailingRoutineEndsThePassAndIsDroppedNextPass) {
  std::vector<int> order;
  gdk_runTime::setTimeOut([&] { order.push_back(1); }, 0);
  gdk_runTime::setTimeOut(
      [&] {
        order.push_back(2);
        throw std::runtime_error("bad step");
      },
      0);
  gdk_runTime::setTimeOut([&] { order.push_back(3); }, 0);
  frames(2);
  // The exception ends pass 2 before the third routine gets its turn. That routine stays queued
  // and runs on pass 3, while the failed one is dropped.
  EXPECT_EQ(order, (std::vector<int>{1, 2})) << "the rest of that pass is skipped";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad step"), std::string::npos);
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(errors.size(), 1u) << "the failed routine does not run again";
}

TEST_F(SchedulerTest, ValidityMarkers) {
  eng::Node* n = scene().createChild("target");
  eng::Node* never = scene().createChild("plain");
  bool sawValid = false;
  // Passing n as the third argument is what marks it as valid. The plain node is never given to a
  // timer, so isValid is false for it although it exists.
  gdk_runTime::setTimeOut([&] { sawValid = gdk_runTime::isValid(n); }, 0.02f, n);
  EXPECT_TRUE(gdk_runTime::isValid(n));
  EXPECT_FALSE(gdk_runTime::isValid(never));
  EXPECT_FALSE(gdk_runTime::isValid(nullptr));
  frames(3);
  EXPECT_TRUE(sawValid);
  n->destroy();
  EXPECT_FALSE(gdk_runTime::isValid(n)) << "marked for destruction counts as gone";
}

TEST_F(SchedulerTest, SchedulerSurvivesSceneLoads) {
  auto& w = eng::World::get();
  w.registerScene("A", [](eng::Node&) {});
  w.registerScene("B", [](eng::Node&) {});
  w.startUp();
  bool fired = false;
  gdk_runTime::setTimeOut([&] { fired = true; }, 0.2f);
  frames(3);
  w.loadScene("B");
  // 3 passes before the load and 9 after it make 12 in all. A timer restarted by the load would
  // need the full 12 again.
  EXPECT_EQ(passesUntil(fired), 9);
}

TEST_F(SchedulerTest, AnimatorsStartStaggeredAndReportWhenAllComplete) {
  std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>> steps;
  std::vector<int> startedAt(3, -1);
  int frame = 0;
  // The done callbacks are kept here and called by hand, so the test decides when each step
  // completes.
  std::vector<std::function<void()>> pending;
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_shared<gdk_coroutineAnimatorStruct>();
    s->await = 0.05f;
    s->async = (i == 1);
    // i is captured by value because the loop variable is gone when the action runs. The other
    // captures are references to locals that outlive the frames below.
    s->action = [&, i](std::function<void()> done) {
      startedAt[i] = frame;
      pending.push_back(done);
    };
    steps.push_back(s);
  }
  bool all = false;
  // Rewrites the delays in place to start times. Step 0 gets 0.05; step 1 is async, keeps 0.05 and
  // adds nothing to the running sum; step 2 gets 0.05 + 0.05 = 0.10.
  gdk_coroutineAnimators::playAnimators(steps, [&] { all = true; });
  EXPECT_FLOAT_EQ(steps[0]->await, 0.05f);
  EXPECT_FLOAT_EQ(steps[1]->await, 0.05f) << "async keeps its own delay";
  EXPECT_FLOAT_EQ(steps[2]->await, 0.10f);
  // The loop counter is the same variable the actions record, so startedAt holds pass numbers.
  for (frame = 1; frame <= 10; ++frame) frames(1);
  EXPECT_EQ(startedAt[0], startedAt[1]);
  EXPECT_GT(startedAt[2], startedAt[0]);
  ASSERT_EQ(pending.size(), 3u);
  pending[0]();
  // Completing the steps out of order shows that the final callback waits for all of them, not
  // just for the last one.
  pending[2]();
  EXPECT_FALSE(all);
  pending[1]();
  EXPECT_TRUE(all);
}
