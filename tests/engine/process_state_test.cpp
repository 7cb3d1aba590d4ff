/*
 * Checks the registry of reset functions that returns the process to a fresh state, fully on reset
 * and in part on a scene change. Probe pieces registered before main write their names to a
 * journal, and the first tests compare it with the expected order of stages and names. The last
 * test dirties the engine's own subsystems one by one and checks that a reset clears them. The
 * probes stay registered for all tests in the binary, so they act only through two globals that a
 * fixture sets and clears.
 */
#include "engine/process_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/activity.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/world.h"
#include "support/engine_fixture.h"
#include "support/reset_check.h"

using namespace eng;

namespace {

// The probe pieces below stay registered for the whole test binary; they only write to the
// journal while a test listens.
std::vector<std::string>* g_journal = nullptr;
// While false, the failing probe does nothing, so resets in other tests of this binary pass.
bool g_fail = false;

// Without a journal this does nothing, which lets probes run harmlessly in tests that reset the
// process for other reasons.
void note(const std::string& what) {
  if (g_journal) g_journal->push_back(what);
}

// Registered out of order on purpose: the registry sorts them.
const bool kProbes = [] {
  // A plain row of the table below; the reset function is built from the name when the row is
  // registered.
  struct P {
    const char* name;
    ResetStage stage;
    Lifetime lifetime;
  };
  for (const P& p :
       {P{"probe engine", ResetStage::Engine, Lifetime::Process}, P{"probe game b", ResetStage::Game, Lifetime::Scene},
        P{"probe nodes", ResetStage::Nodes, Lifetime::Process}, P{"probe game a", ResetStage::Game, Lifetime::Process},
        P{"probe framework", ResetStage::Framework, Lifetime::Scene},
        P{"probe platform", ResetStage::Platform, Lifetime::Process},
        P{"probe data", ResetStage::Data, Lifetime::Process}}) {
    // Captured by value as a string of its own, because the function is called long after this
    // loop has ended.
    std::string name = p.name;
    ProcessState::add({name, p.stage, p.lifetime, [name] { note(name); }});
  }
  // Writes no journal entry, so the expected orders leave it out. It sits in the Data stage,
  // between pieces that run before and after it.
  ProcessState::add({"probe failing", ResetStage::Data, Lifetime::Process, [] {
                       if (g_fail) throw Error("the probe would not let go");
                     }});
  // The value is not used; initialising the constant is what runs the registrations before main.
  return true;
}();

class ProcessStateOrder : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  // The journal dies with the fixture, so the pointer must be cleared or the next reset would
  // write to freed memory.
  void TearDown() override {
    g_journal = nullptr;
    g_fail = false;
  }
  std::vector<std::string> journal;
};

TEST_F(ProcessStateOrder, StagesRunFromTheNodesDownToTheEngineAndByNameWithinAStage) {
  // "probe game b" is registered before "probe game a" but must run after it, so the order within
  // a stage comes from the name.
  ProcessState::reset();
  const std::vector<std::string> want = {"probe nodes", "probe game a",    "probe game b", "probe platform",
                                         "probe data",  "probe framework", "probe engine"};
  EXPECT_EQ(journal, want);

  // The same order is what pieces() reports, with the engine's own pieces in their stages.
  auto names = ProcessState::pieces();
  // Gives the position in the list. A name that is not there gives the list's length, so a missing
  // left-hand name fails the comparison.
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("world"), at("probe game a")) << "the nodes go first, while every singleton still stands";
  EXPECT_LT(at("probe framework"), at("time"));
  EXPECT_LT(at("probe engine"), at("time")) << "\"probe engine\" sorts before \"time\"";
}

TEST_F(ProcessStateOrder, ASceneChangeRunsOnlyThePiecesThatLiveForOneScene) {
  ProcessState::sceneChange();
  // Two of the seven journal probes have the Scene lifetime, and they keep the stage order: Game
  // before Framework.
  EXPECT_EQ(journal, (std::vector<std::string>{"probe game b", "probe framework"}));
}

TEST_F(ProcessStateOrder, AFailingPieceDoesNotStopTheOthersAndIsNamedAfterwards) {
  g_fail = true;
  try {
    ProcessState::reset();
    // Reached only if reset returns normally. It records a failure without throwing, so the catch
    // below does not hide it.
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "resetting probe failing failed: the probe would not let go");
  }
  EXPECT_EQ(journal.front(), "probe nodes");
  EXPECT_EQ(journal.back(), "probe engine") << "the pieces after the failing one still ran";
}

TEST_F(ProcessStateOrder, ABrokenRegistrationIsRefusedAndChangesNothing) {
  const auto before = ProcessState::pieces();
  // The first name is already taken by an engine piece, the second has no function to call.
  // Comparing the lists afterwards shows that neither attempt left an entry.
  EXPECT_THROW(ProcessState::add({"world", ResetStage::Game, Lifetime::Process, [] {}}), Error);
  EXPECT_THROW(ProcessState::add({"no reset", ResetStage::Game, Lifetime::Process, nullptr}), Error);
  EXPECT_EQ(ProcessState::pieces(), before);
}

// ---- the engine's own pieces

struct Quiet : Activity {
  // Does nothing and returns empty answers; the test only needs some activity to be set.
  void call(const std::string&, const ActivityArgs&) override {}
  bool callBool(const std::string&, const ActivityArgs&) override { return false; }
  std::string callString(const std::string&, const ActivityArgs&) override { return ""; }
};

struct Probe : Component {};

class ProcessStateEngine : public EngineTest {};

TEST_F(ProcessStateEngine, AResetLeavesNothingOfTheEngineBehind) {
  // The first number drawn from the headless seed, taken before anything is dirtied, for the
  // random check to compare with after the reset.
  const std::uint64_t firstDraw = [] {
    Rng::seed(Rng::kHeadlessSeed);
    return Rng::next();
  }();
  World& w = World::get();
  // Each row has a name, a step that leaves state behind, and a condition that must hold once the
  // reset has run.
  expectAResetCleans({
      {"scene nodes", [&] { w.sceneRoot().createChild("Left")->addComponent<Probe>(); },
       [&] { return w.sceneRoot().children().empty(); }},
      {"persistent nodes", [&] { w.persistentRoot().createChild("[kept]"); },
       [&] { return w.persistentRoot().children().empty(); }},
      {"scenes and templates",
       [&] {
         w.registerScene("S", [](Node&) {});
         w.registerTemplate("T", [](Node&) {});
       },
       [&] { return w.sceneCount() == 0 && !w.hasTemplate("T"); }},
      {"time",
       [] {
         // The step moves the frame count, the time and the scale off their starting values, so a
         // reset that misses one of them is noticed.
         Time::setTimeScale(2);
         Time::advance(0.5f);
       },
       [] { return Time::frameCount() == 0 && Time::time() == 0 && Time::timeScale() == 1; }},
      {"clock",
       [] {
         Clock::setToday({2030, 1, 2});
       },
       [] { return !Clock::pinned(); }},
      {"input",
       [] {
         Input::injectPointer(PointerEvent::Down, {3, 4});
         Input::injectKey("escape");
         Input::beginFrame();
       },
       [] { return !Input::pointerHeld() && !Input::keyPressed("escape") && Input::pointerEvents().empty(); }},
      {"script", [] { Script::loadText("seed 7\nframes 100\n"); }, [] { return !Script::active() && !Script::seed(); }},
      {"messages", [] { sendMessage("Nobody", "hear", "x"); }, [] { return pendingMessageCount() == 0; }},
      {"random",
       [] {
         // Changes both the seed and the position in the sequence. The seed alone would not show a
         // generator that had already advanced, so the check also draws a number and compares it
         // with firstDraw.
         Rng::seed(99);
         Rng::next();
       },
       [&] { return Rng::currentSeed() == Rng::kHeadlessSeed && Rng::next() == firstDraw; }},
      {"activity", [] { setCurrentActivity(std::make_shared<Quiet>()); }, [] { return !currentActivity(); }},
  });
}

}  // namespace
