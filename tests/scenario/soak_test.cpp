// Every shipped level, one volley after each board tool (and after none): every turn ends on
// its own, without the recall button. The levels are played in blocks of fifteen, one test case
// each, so the blocks run side by side and none comes near its time limit under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "scenario_support.h"

namespace {

constexpr int kLevelsPerBlock = 15;
constexpr int kBlocks = 10;  // 150 levels

int shippedLevels() {
  int levels = 0;
  while (std::filesystem::exists(std::filesystem::path(BV_TEST_DIR) / ".." / "assets" / "StreamingAssets" / "Level" /
                                 ("Level_" + std::to_string(levels + 1) + "_cfg.json")))
    ++levels;
  return levels;
}

TEST(Soak, TheBlocksCoverEveryShippedLevel) { EXPECT_LE(shippedLevels(), kLevelsPerBlock * kBlocks); }

class SoakBlock : public ::testing::TestWithParam<int> {};

TEST_P(SoakBlock, EveryShippedLevelWithEveryToolEndsItsTurn) {
  const std::vector<std::string> tools{"",
                                       "emit DOWNMENUE_LIMATE20\n",
                                       "emit DOWNMENUE_LIMATELINE\n",
                                       "emit DOWNMENUE_ELIMATEEFF2\n",
                                       "emit DOWNMENUE_ADDIRON5\n",
                                       "emit FUHUO_BOMB3\n",
                                       "emit GAME_ADD_BALL 10\n"};
  const int levels = shippedLevels();
  ASSERT_GE(levels, 24);
  const int first = GetParam() * kLevelsPerBlock + 1;
  const int last = std::min(levels, first + kLevelsPerBlock - 1);
  if (first > levels) GTEST_SKIP() << "no shipped levels from " << first;
  struct Run {
    int level;
    size_t tool;
    int aim;
  };
  std::vector<Run> runs;
  for (int lv = first; lv <= last; ++lv)
    for (size_t t = 0; t < tools.size(); ++t) runs.push_back({lv, t, 20 + static_cast<int>((lv * 37 + t * 53) % 141)});
  // Level 24 after the iron blocks, straight up: the case that used to bounce for ever.
  if (first <= 24 && 24 <= last)
    for (int seed = 1; seed <= 8; ++seed) runs.push_back({-seed, 4, 90});
  int stuck = 0;
  for (size_t i = 0; i < runs.size(); i += 4) {
    std::vector<std::future<std::pair<Run, scenario::Run>>> batch;
    for (size_t k = i; k < std::min(runs.size(), i + 4); ++k)
      batch.push_back(std::async(std::launch::async, [&, r = runs[k]] {
        const int level = r.level > 0 ? r.level : 24;
        const int seed = r.level > 0 ? r.level : -r.level;
        return std::make_pair(
            r, scenario::runGame("--seed " + std::to_string(seed),
                                 "level " + std::to_string(level) + "\nuntil GAME_SHOOP_START\n" + tools[r.tool] +
                                     "aim " + std::to_string(r.aim) + "\nfire\nuntil GAME_SHOOP_START 120\n"));
      }));
    for (auto& f : batch) {
      auto [r, out] = f.get();
      if (out.exitCode != 0) {
        ++stuck;
        ADD_FAILURE() << "level " << (r.level > 0 ? r.level : 24) << " with \"" << tools[r.tool] << "\" aim " << r.aim
                      << ": exit " << out.exitCode << "\n"
                      << out.output.substr(out.output.size() > 600 ? out.output.size() - 600 : 0);
      }
    }
  }
  EXPECT_EQ(stuck, 0) << "of " << runs.size() << " turns";
}

INSTANTIATE_TEST_SUITE_P(Levels, SoakBlock, ::testing::Range(0, kBlocks), [](const auto& info) {
  const int first = info.param * kLevelsPerBlock + 1;
  return "Levels" + std::to_string(first) + "To" + std::to_string(first + kLevelsPerBlock - 1);
});

}  // namespace
