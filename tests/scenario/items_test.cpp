// A shot through a column laser with double damage, played by the real game.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scenario/scenario_support.h"

using scenario::runGame;

// The fixture level: a column laser in row 0 under the muzzle's column (5), a brick of 20
// right above it, two of 400 above that, and a brick of 3 in column 0 that the laser never
// reaches.
TEST(ItemsScenario, DoubleDamageThroughAColumnLaserHitsTheWholeColumnTwiceOver) {
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/column_laser",
                   "level 1\nframes 30\nemit DOWNMENUE_ELIMATEEFF2\naim 90\nfire\nuntil GAME_SHOOP_START 60\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();

  auto hits = r.of("hit");
  ASSERT_FALSE(hits.empty()) << r.output;
  std::map<int, int> last{{1, 20}, {2, 400}, {3, 400}};
  std::map<int, int> count;
  std::map<long, std::set<int>> rowsByFrame;
  for (auto& h : hits) {
    ASSERT_EQ(h["col"], 5) << "only the laser's column is hit: " << h.dump();
    const int row = h["row"], num = h["num"];
    EXPECT_EQ(last[row] - num, std::min(2, last[row])) << "every hit counts twice: " << h.dump();
    last[row] = num;
    ++count[row];
    rowsByFrame[h["frame"].get<long>()].insert(row);
  }
  EXPECT_EQ(last[1], 0) << "the brick of 20 was cleared";
  EXPECT_EQ(count[1], 10);
  // The first ball's laser shot hits the whole column in one frame, out of reach of the ball.
  EXPECT_EQ(rowsByFrame.begin()->second, (std::set<int>{1, 2, 3}));
  EXPECT_GE(count[3], 50) << "every one of the 50 balls fired the laser";

  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 1u);
  const auto& b = boards[0];
  EXPECT_EQ(b["score"], 10) << "one brick cleared in the turn";
  for (auto& cell : b["cells"]) {
    EXPECT_EQ(cell["template"].get<std::string>().find("type_2"), std::string::npos) << "the used laser is gone";
    if (cell["col"] == 0) {
      EXPECT_EQ(cell["num"], 3);
    }
  }
}

// An extra-ball item right above the muzzle: the whole volley passes it, one ball is earned,
// and it flies from the next turn on.
TEST(ItemsScenario, ExtraBallItemEarnsOneBallForTheNextTurn) {
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/extra_ball",
                   "level 1\nframes 30\naim 90\nfire\nuntil GAME_SHOOP_START 60\nstate\n"
                   "aim 90\nfire\nuntil GAME_SHOOP_START 60\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 2u) << r.output;
  EXPECT_EQ(boards[0]["balls"].size(), 51u) << "credited at the turn start after the flight";
  EXPECT_EQ(boards[1]["balls"].size(), 51u) << "and only once";
  for (auto& cell : boards[0]["cells"])
    EXPECT_EQ(cell["template"].get<std::string>().find("type_2"), std::string::npos) << "the item left the board";
  int adds = 0;
  for (auto& e : r.of("event")) adds += e["name"] == "GAME_LIT_ADD_BALL";
  EXPECT_EQ(adds, 1);
}
