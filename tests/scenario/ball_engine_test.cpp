// Play in the ball stepper is play in Box2D, in distribution: the same turns on shipped
// levels, flown once in each engine, differ by no more than a 0.1° change of aim makes in
// Box2D, and neither engine breaks more bricks than the other on the whole.
//
// A volley is chaotic: a bounce that lands a thousandth of a unit elsewhere sends the ball to
// another brick a few bounces later, so two engines cannot agree turn for turn, and neither
// can Box2D with itself once the aim moves by 0.1°. What must agree is the game: the hits and
// the bricks left of each turn, over many turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "scenario/scenario_support.h"

namespace {

struct Turn {
  int level;
  double aim;
};

/// What a turn did, as the game sees it.
struct Outcome {
  int hits = 0;   // brick hits from the shot to the next turn start
  int cells = 0;  // occupied cells after it
};

/// Turns on levels and aims drawn from a fixed stream over the whole game. BV_ENGINE_TURNS
/// asks for more (a larger run, for the measurements).
std::vector<Turn> turns() {
  int n = 96;
  if (const char* v = std::getenv("BV_ENGINE_TURNS")) n = std::max(8, std::atoi(v));
  std::mt19937 rng(20270104);
  std::uniform_int_distribution<int> level(1, 150);
  std::uniform_real_distribution<double> aim(20, 160);
  std::vector<Turn> out;
  for (int i = 0; i < n; ++i) {
    const int l = level(rng);
    out.push_back({l, aim(rng)});
  }
  return out;
}

/// Plays each turn from its level's start, in one run, and reads the outcome of each.
std::vector<Outcome> play(const std::vector<Turn>& list, double aimDelta, bool box2d) {
  std::string script;
  char aim[32];
  for (const Turn& t : list) {
    std::snprintf(aim, sizeof aim, "%.4f", t.aim + aimDelta);
    script += "level " + std::to_string(t.level) + "\nuntil GAME_SHOOP_START\naim " + aim +
              "\nfire\nuntil GAME_SHOOP_START 120\nstate\n";
  }
  const scenario::Run r = scenario::runGame(box2d ? "--box2d-balls" : "", script);
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
  std::vector<Outcome> out;
  Outcome now;
  for (const auto& l : r.trace) {
    const std::string kind = l.value("kind", "");
    if (kind == "hit") {
      ++now.hits;
    } else if (kind == "board") {
      now.cells = static_cast<int>(l["cells"].size());
      out.push_back(now);
      now = {};
    }
  }
  EXPECT_EQ(out.size(), list.size()) << "every turn ended with its board";
  return out;
}

struct Spread {
  double meanDiff = 0, sdDiff = 0, meanAbs = 0;
};

/// How a run differs from the reference, turn by turn, in one measure.
template <class F>
Spread spread(const std::vector<Outcome>& a, const std::vector<Outcome>& ref, F measure) {
  Spread s;
  const size_t n = std::min(a.size(), ref.size());
  if (n == 0) return s;
  double sum = 0, sum2 = 0, abs = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = measure(a[i]) - measure(ref[i]);
    sum += d;
    sum2 += d * d;
    abs += std::fabs(d);
  }
  s.meanDiff = sum / n;
  s.sdDiff = std::sqrt(std::max(0.0, sum2 / n - s.meanDiff * s.meanDiff));
  s.meanAbs = abs / n;
  return s;
}

}  // namespace

TEST(BallEngines, TheStepperPlaysShippedLevelsAsBox2DDoesInDistribution) {
  const std::vector<Turn> list = turns();
  auto stepper = std::async(std::launch::async, [&] { return play(list, 0, false); });
  auto box2d = std::async(std::launch::async, [&] { return play(list, 0, true); });
  auto control = std::async(std::launch::async, [&] { return play(list, 0.1, true); });
  const auto s = stepper.get(), b = box2d.get(), c = control.get();
  ASSERT_EQ(s.size(), list.size());
  ASSERT_EQ(b.size(), list.size());
  ASSERT_EQ(c.size(), list.size());

  int hitsInBox2D = 0;
  for (const Outcome& o : b) hitsInBox2D += o.hits;
  ASSERT_GT(hitsInBox2D, 20 * static_cast<int>(list.size())) << "the turns break bricks";

  const struct {
    const char* name;
    int (*measure)(const Outcome&);
  } measures[] = {
      {"hits", [](const Outcome& o) { return o.hits; }},
      {"cells left", [](const Outcome& o) { return o.cells; }},
  };
  const double n = static_cast<double>(list.size());
  for (const auto& m : measures) {
    SCOPED_TRACE(m.name);
    const Spread engine = spread(s, b, m.measure);
    const Spread aim = spread(c, b, m.measure);
    std::printf("%-10s stepper - Box2D: mean %+.2f sd %.2f |.| %.2f; 0.1 deg - Box2D: mean %+.2f sd %.2f |.| %.2f\n",
                m.name, engine.meanDiff, engine.sdDiff, engine.meanAbs, aim.meanDiff, aim.sdDiff, aim.meanAbs);
    // Turn by turn the stepper strays from Box2D no further than Box2D strays from itself
    // (about 0.6 of it: the first bounces of a volley agree). A stepper that flew through the
    // triangles strayed 1.17 times as far.
    EXPECT_LE(engine.meanAbs, aim.meanAbs);
    // And it leans neither way: the mean difference is within three of its standard errors.
    EXPECT_LE(std::fabs(engine.meanDiff), 3 * engine.sdDiff / std::sqrt(n) + 0.25);
  }
}
