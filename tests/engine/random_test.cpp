/*
 * Checks the seedable generator behind `Rng`: replay of a seed's sequence, the half-open bounds
 * and evenness of `range`, the bounds of `uniform`, and saving and restoring state. The generator
 * is reached through static calls, so its state is shared by the whole process. Each test
 * therefore seeds before it draws, and the order of the draws decides the expected values.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using eng::Rng;

namespace {
std::vector<std::uint64_t> draws(int n) {
  std::vector<std::uint64_t> v;
  for (int i = 0; i < n; ++i) v.push_back(Rng::next());
  return v;
}
}  // namespace

TEST(Rng, ASeedReplaysItsSequenceAndAnotherSeedDoesNot) {
  Rng::seed(42);
  auto a = draws(64);
  Rng::seed(43);
  auto b = draws(64);
  Rng::seed(42);
  EXPECT_EQ(draws(64), a);
  EXPECT_NE(a, b);
  EXPECT_EQ(Rng::currentSeed(), 42u);
  // Pinned values: recorded games replay only while a seed keeps its sequence, on every
  // compiler and standard library.
  Rng::seed(1);
  EXPECT_EQ(Rng::next(), 12966619160104079557ull);
  // Continues from the draw above; adding, removing or reordering a draw after the seed changes
  // both range results.
  EXPECT_EQ(Rng::range(0, 1000000), 540522);
  EXPECT_EQ(Rng::range(0, 1000000), 690900);
}

TEST(Rng, RangeNeverDrawsItsUpperBoundAndDrawsEveryValueEvenly) {
  Rng::seed(7);
  struct Case {
    int min, max;
  } cases[] = {{0, 4}, {0, 3}, {-5, 5}, {100, 101}};
  for (auto c : cases) {
    std::map<int, int> seen;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
      int v = Rng::range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v];
    }
    const int values = c.max - c.min;
    ASSERT_EQ(static_cast<int>(seen.size()), values);
    // For {0, 4} the mean is 40000 / 4 = 10000, so each count may be off by 600.
    for (auto [v, count] : seen) EXPECT_NEAR(count, n / values, n / values * 0.06) << "value " << v;
  }
  EXPECT_EQ(Rng::range(4, 4), 4);
  // An empty or inverted range yields its minimum.
  EXPECT_EQ(Rng::range(4, 2), 4);
  // The full int span does not overflow.
  for (int i = 0; i < 100; ++i) Rng::range(INT32_MIN, INT32_MAX);
}

TEST(Rng, UniformStaysInsideItsBounds) {
  Rng::seed(3);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    float v = Rng::uniform(-360, 360);
    ASSERT_GE(v, -360);
    ASSERT_LT(v, 360);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Twenty thousand draws over 720 units put about 278 in each 10-unit end band, so missing one
  // means a skewed spread.
  EXPECT_LT(lo, -350);
  EXPECT_GT(hi, 350);
}

TEST(Rng, ARestoredStateContinuesWhereItWasSaved) {
  Rng::seed(11);
  draws(5);
  const Rng::State at = Rng::save();
  auto after = draws(32);
  // Moves both the sequence and the stored seed away, so the restore has to bring back both.
  Rng::seed(99);
  draws(3);
  Rng::restore(at);
  EXPECT_EQ(draws(32), after);
  EXPECT_EQ(Rng::currentSeed(), 11u);
}
