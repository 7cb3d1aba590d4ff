// Level 1 won from the lobby: the pass panel opens, counts the stars, and its next-level
// button starts the level it unlocked.
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
long firstIndex(const scenario::Run& r, const std::string& kind, const std::string& key, const std::string& value) {
  for (size_t i = 0; i < r.trace.size(); ++i)
    if (r.trace[i].value("kind", "") == kind && r.trace[i].value(key, "") == value) return static_cast<long>(i);
  return -1;
}
}  // namespace

// The fixture's levels hold one brick of 1 straight above the muzzle: one volley wins, and its
// 10 points are two stars (thresholds 5, 10, 20).
TEST(EndPanelsScenario, WinningLevelOneShowsThePassPanelAndNextStartsLevelTwo) {
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/one_brick",
                   "frames 90\nclick BtnPlay\nuntil GAME_SHOOP_START 10\naim 90\nfire\nuntil GAME_WIN 60\n"
                   "frames 30\nclick BtnNext\nuntil GAME_PLAY_START 5\nframes 10\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();

  const long win = firstIndex(r, "event", "name", "GAME_WIN");
  const long pass = firstIndex(r, "show", "path", "Prefabs/Panels/GamePass");
  ASSERT_GE(win, 0) << r.output;
  ASSERT_GT(pass, win) << "the pass panel follows the win";

  std::vector<nlohmann::json> stars, starts;
  for (auto& e : r.of("event")) {
    if (e["name"] == "UPDATA_STAR") stars.push_back(e["args"]);
    if (e["name"] == "GAME_PLAY_START") starts.push_back(e["args"]);
  }
  EXPECT_EQ(stars, std::vector<nlohmann::json>{nlohmann::json::array({2})}) << "two stars on a first pass";
  EXPECT_EQ(starts, (std::vector<nlohmann::json>{nlohmann::json::array({1}), nlohmann::json::array({2})}))
      << "the next-level button starts the unlocked level 2";

  bool passHidden = false;
  for (auto& h : r.of("hide")) passHidden |= h["path"] == "Prefabs/Panels/GamePass";
  EXPECT_TRUE(passHidden);
}
