// Every shipped level, one volley after each board tool (and after none): every turn ends on
// its own, without the recall button.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "scenario_support.h"

namespace {

TEST(Soak, EveryShippedLevelWithEveryToolEndsItsTurn) {
  const std::vector<std::string> tools{"",
                                       "emit DOWNMENUE_LIMATE20\n",
                                       "emit DOWNMENUE_LIMATELINE\n",
                                       "emit DOWNMENUE_ELIMATEEFF2\n",
                                       "emit DOWNMENUE_ADDIRON5\n",
                                       "emit FUHUO_BOMB3\n",
                                       "emit GAME_ADD_BALL 10\n"};
  int levels = 0;
  while (std::filesystem::exists(std::filesystem::path(BV_TEST_DIR) / ".." / "assets" / "StreamingAssets" / "Level" /
                                 ("Level_" + std::to_string(levels + 1) + "_cfg.json")))
    ++levels;
  ASSERT_GE(levels, 24);
  struct Run {
    int level;
    size_t tool;
    int aim;
  };
  std::vector<Run> runs;
  for (int lv = 1; lv <= levels; ++lv)
    for (size_t t = 0; t < tools.size(); ++t) runs.push_back({lv, t, 20 + static_cast<int>((lv * 37 + t * 53) % 141)});
  // Level 24 after the iron blocks, straight up: the case that used to bounce for ever.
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

}  // namespace
