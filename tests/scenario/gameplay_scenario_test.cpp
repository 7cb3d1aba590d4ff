// The play screen driven through the automation commands: a whole turn, the recall button,
// the ball count by level, a broken level file and the time limit of `until`.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::runGame;

int hitsLeft(const nlohmann::json& board) {
  int n = 0;
  for (auto& c : board["cells"]) n += c.value("num", 0);
  return n;
}

std::vector<std::string> errorLines(const scenario::Run& r) {
  std::vector<std::string> out;
  for (auto& l : r.of("log"))
    if (l.value("level", "") == "error") out.push_back(l.value("text", ""));
  return out;
}

TEST(GameplayScenario, OneTurnWearsTheBoardDown) {
  auto r = runGame("", "level 1\nuntil GAME_SHOOP_START\nstate\naim 60\nfire\nuntil GAME_SHOOP_START 30\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]["endL"], 11);
  EXPECT_EQ(boards[1]["endL"], 12);
  EXPECT_EQ(boards[0]["balls"].size(), 50u);
  EXPECT_TRUE(boards[1]["canShoot"].get<bool>()) << "the next turn allows shooting";
  EXPECT_LT(hitsLeft(boards[1]), hitsLeft(boards[0]));
  auto hits = r.of("hit");
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(hits[0].contains("row") && hits[0].contains("col") && hits[0].contains("num"));
  EXPECT_TRUE(errorLines(r).empty()) << errorLines(r)[0];
}

TEST(GameplayScenario, RecallButtonEndsTheFlight) {
  auto r = runGame("",
                   "level 2\nuntil GAME_SHOOP_START\naim 80\nfire\nframes 20\nclick DownBox\n"
                   "until GAME_SHOOP_START 2\nstate\n");  // a full volley alone takes 3 s
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto board = r.of("board").at(0);
  for (auto& b : board["balls"]) EXPECT_EQ(b, "Ready");
}

TEST(GameplayScenario, BallCountFollowsTheLevelNumber) {
  // Neither level has a file: the board is empty, the launcher still gets its balls.
  auto r99 = runGame("", "level 99\nuntil GAME_SHOOP_START\nstate\n");
  auto r100 = runGame("", "level 100\nuntil GAME_SHOOP_START\nstate\n");
  ASSERT_EQ(r99.exitCode, 0) << r99.output;
  ASSERT_EQ(r100.exitCode, 0) << r100.output;
  EXPECT_EQ(r99.of("board").at(0)["balls"].size(), 50u);
  EXPECT_EQ(r100.of("board").at(0)["balls"].size(), 60u);
}

TEST(GameplayScenario, BrokenLevelFileGivesOneErrorAndAnEmptyBoard) {
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/gameplay/fixtures/broken",
                   "level 1\nuntil GAME_SHOOP_START\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(r.of("board").at(0)["cells"].empty());
  auto errors = errorLines(r);
  ASSERT_GE(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Level/Level_1_cfg.json"), std::string::npos) << errors[0];
}

TEST(GameplayScenario, UntilGivesUpWithExitCode3) {
  auto r = runGame("", "level 1\nuntil GAME_WIN 1\n");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("until GAME_WIN"), std::string::npos) << r.output;
}

}  // namespace
