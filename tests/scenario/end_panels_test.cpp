// Level 1 won from the lobby: the pass panel opens, counts the stars, and its next-level
// button starts the level it unlocked.
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
// Gives a position in the whole trace, not within one kind, so an event and a panel show can be
// compared for order. An entry without the field reads as "" and is passed over, but a field that
// is present must hold a string, or the JSON library throws. Returns -1 when nothing matches.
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
                   "frames 90\nclick BtnPlay\nframes 15\nclick BtnStart\nuntil GAME_SHOOP_START 10\naim "
                   "90\nfire\nuntil GAME_WIN 60\n"
                   "frames 30\nclick BtnNext\nframes 15\nclick BtnStart\nuntil GAME_PLAY_START 5\nframes 10\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();

  // The win is asserted first because a missing one is -1, and then a panel shown at index 0 would
  // pass as following it. A missing panel is also -1 and fails against a real win.
  const long win = firstIndex(r, "event", "name", "GAME_WIN");
  const long pass = firstIndex(r, "show", "path", "Prefabs/Panels/GamePass");
  ASSERT_GE(win, 0) << r.output;
  ASSERT_GT(pass, win) << "the pass panel follows the win";

  // Whole argument arrays are kept in the order sent, so the comparisons below also fail on a
  // repeated, missing or swapped event.
  std::vector<nlohmann::json> stars, starts;
  for (auto& e : r.of("event")) {
    if (e["name"] == "UPDATA_STAR") stars.push_back(e["args"]);
    if (e["name"] == "GAME_PLAY_START") starts.push_back(e["args"]);
  }
  EXPECT_EQ(stars, std::vector<nlohmann::json>{nlohmann::json::array({2})}) << "two stars on a first pass";
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(starts, (std::vector<nlohmann::json>{nlohmann::json::array({1}), nlohmann::json::array({2})}))
      << "the next-level button starts the unlocked level 2";

  bool passHidden = false;
  for (auto& h : r.of("hide")) passHidden |= h["path"] == "Prefabs/Panels/GamePass";
  EXPECT_TRUE(passHidden);
}

namespace {
// The fixture's level holds one brick of 900 in the bottom row: two volleys later it passes
// the loss line and the revive offer opens.
const std::string kToTheLoss =
    "frames 90\nclick BtnPlay\nframes 15\nclick BtnStart\nuntil GAME_SHOOP_START 10\naim 90\nfire\nuntil "
    "GAME_SHOOP_START 60\n"
    "aim 90\nfire\nuntil GAME_OVER_DAOJU 60\nframes 30\n";

// Shows and hides go into one list in trace order. The 15 characters cut are "Prefabs/Panels/", so
// "Prefabs/Panels/YuLan" shown gives "show YuLan". A path shorter than that would throw.
std::vector<std::string> panelTrail(const scenario::Run& r) {
  std::vector<std::string> out;
  for (auto& l : r.trace)
    if ((l.value("kind", "") == "show" || l.value("kind", "") == "hide") && l.value("layer", "") == "panelLayer")
      out.push_back(l["kind"].get<std::string>() + " " + l["path"].get<std::string>().substr(15));
  return out;
}
}  // namespace

TEST(EndPanelsScenario, DecliningTheReviveLeadsToTheFailurePanelWhoseRestartStartsTheLevelAgain) {
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/low_brick",
                   kToTheLoss +
                       "click BtnGiveUp\nframes 30\nclick BtnRestart\nframes 15\nclick BtnStart\nuntil GAME_PLAY_START "
                       "5\nframes 20\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  // The match is exact, so an extra panel on this layer fails too. YuLan comes twice, once for
  // each start.
  EXPECT_EQ(panelTrail(r),
            (std::vector<std::string>{"show YuLan", "hide YuLan", "show UserDaojuLayer", "show GameEndLayer",
                                      "hide UserDaojuLayer", "show YuLan", "hide GameEndLayer", "hide YuLan"}))
      << "the failure panel goes while the start panel waits for the tap";
  // One start comes from the opening script and one from the restart.
  int starts = 0;
  for (auto& e : r.of("event")) starts += e["name"] == "GAME_PLAY_START";
  EXPECT_EQ(starts, 2) << "level 1 started again";
}

TEST(EndPanelsScenario, AWatchedVideoRevivesAndPlayGoesOn) {
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/low_brick",
                   "host simulated-adverts true\n" + kToTheLoss + "click btnAd\nuntil FUHUO_BOMB3 10\nframes 30\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_GE(r.logIndex("VideoCallBack:视频播放成功"), 0) << r.output;
  auto trail = panelTrail(r);
  // Guards the indexing below. Entries 0 and 1 are skipped, being the start panel's show and hide,
  // and panels after the fourth entry are not checked.
  ASSERT_GE(trail.size(), 4u);
  EXPECT_EQ(trail[2], "show UserDaojuLayer");
  EXPECT_EQ(trail[3], "hide UserDaojuLayer") << "the revive closes the offer";
}
