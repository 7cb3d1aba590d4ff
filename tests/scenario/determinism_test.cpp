// Runs repeat: one random source seeded once per run, so a seed and a script give one game.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {

// The fixture: a launcher right above the muzzle and two rows of tough bricks above it, so
// every ball of the volley is thrown and keeps bouncing between the bricks and the floor.
const std::string kLauncher = "--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/launcher";
// The second wait ends when the next turn starts, so the whole volley has been played before the
// state is traced.
const std::string kShot = "level 1\nframes 30\naim 90\nfire\nuntil GAME_SHOOP_START 60\nstate\n";

// The directions the launcher drew, in the order thrown; comparing two of these lists compares the
// random draws of two runs.
std::vector<int> throws(const scenario::Run& r) {
  std::vector<int> out;
  for (auto& l : r.of("launch")) out.push_back(l["dir"]);
  return out;
}

// Returns 0 after a failed check when no seed was traced, so the caller does not index an empty
// list.
std::uint64_t tracedSeed(const scenario::Run& r) {
  auto seeds = r.of("seed");
  EXPECT_EQ(seeds.size(), 1u) << "the seed is traced once, at start-up";
  return seeds.empty() ? 0 : seeds[0]["seed"].get<std::uint64_t>();
}

}  // namespace

TEST(Determinism, SameSeedAndScriptOnALauncherLevelGiveIdenticalTraces) {
  // The empty option covers the default: a headless run without a seed still uses a fixed one.
  for (const std::string seedArg : {"", " --seed 77"}) {
    SCOPED_TRACE("seed option:" + seedArg);
    auto a = runGame(kLauncher + seedArg, kShot);
    auto b = runGame(kLauncher + seedArg, kShot);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_GE(throws(a).size(), 20u) << "the volley went through the launcher";
    EXPECT_EQ(tracedSeed(a), seedArg.empty() ? eng::Rng::kHeadlessSeed : 77u);
    // Equal lengths are required first, because the loop indexes both traces by the same i.
    ASSERT_EQ(a.trace.size(), b.trace.size());
    for (size_t i = 0; i < a.trace.size(); ++i) ASSERT_EQ(a.trace[i], b.trace[i]) << "trace line " << i;
  }
}

TEST(Determinism, TwoSeedsThrowDifferently) {
  auto a = runGame(kLauncher + " --seed 1", kShot);
  auto b = runGame(kLauncher + " --seed 2", kShot);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  // Without throws the comparison below would say nothing about the seeds.
  ASSERT_FALSE(throws(a).empty());
  EXPECT_NE(throws(a), throws(b));
  // Every direction turns up: up, up-right and up-left are all drawn.
  auto t = throws(a);
  for (int k : {0, 1, 2}) EXPECT_NE(std::find(t.begin(), t.end(), k), t.end()) << "direction " << k;
}

// Three runs with seed 9 in effect must throw alike: given as an option, given in the script, and
// given as an option over a script that says 4. The seed line is put before kShot because it has
// to precede every other command.
TEST(Determinism, ASeedLineInTheScriptSeedsTheRunAndTheCommandLineWins) {
  auto byOption = runGame(kLauncher + " --seed 9", kShot);
  auto byScript = runGame(kLauncher, "seed 9\n" + kShot);
  auto overridden = runGame(kLauncher + " --seed 9", "seed 4\n" + kShot);
  for (auto* r : {&byOption, &byScript, &overridden}) ASSERT_EQ(r->exitCode, 0) << r->output;
  EXPECT_EQ(tracedSeed(byScript), 9u);
  EXPECT_EQ(tracedSeed(overridden), 9u);
  EXPECT_EQ(throws(byScript), throws(byOption));
  EXPECT_EQ(throws(overridden), throws(byOption));
}

// Covers a negative number, plain text, a missing value, a seed that comes too late, and
// 18446744073709551616, which is one more than 64 bits can hold.
TEST(Determinism, BadSeedsStopBeforeTheFirstFrame) {
  struct Case {
    std::string args, script, message;
  } cases[] = {
      {"--seed -3", "", "option --seed needs a whole number >= 0, not \"-3\""},
      {"--seed abc", "", "option --seed needs a whole number >= 0, not \"abc\""},
      {"--seed", "", "option --seed needs a value"},
      {"", "seed x1\n", "script line 1: the seed must be a whole number from 0 to 18446744073709551615: seed x1"},
      {"", "seed 18446744073709551616\n",
       "script line 1: the seed must be a whole number from 0 to 18446744073709551615: seed 18446744073709551616"},
      {"", "frames 1\nseed 3\n", "script line 2: seed must come before every other command: seed 3"},
  };
  for (auto& c : cases) {
    auto r = runGame(c.args, c.script);
    // Bad options and bad script lines end with the same exit code, so the message is what tells
    // the cases apart.
    EXPECT_EQ(r.exitCode, 2) << c.args << c.script << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_TRUE(r.of("scene").empty()) << "no scene loads: " << c.args << c.script;
  }
}
