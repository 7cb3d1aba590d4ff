// The level solver (solve script command): finds a winning line, reports it and writes it as
// a replay that wins with the reported score; reports a level that cannot be won as not won.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/scenario_support.h"

namespace fs = std::filesystem;
using scenario::runGame;

namespace {

std::string fixture(const std::string& name) {
  return "--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/" + name;
}

nlohmann::json solveLine(const scenario::Run& r) {
  auto lines = r.of("solve");
  return lines.size() == 1 ? lines[0] : nlohmann::json();
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Two bricks of 50 in the top corners: the whole volley must strike both in its one turn.
// Of the angles 8 to 172 degrees in steps of a quarter degree only 35 do, in bands at most
// 1.5 degrees wide. The turn limit of 1 leaves no other way to win.
TEST(Solver, FindsTheNarrowWinningBandAndItsReplayWinsWithTheReportedScore) {
  auto dir = scenario::tempDir("solve");
  const std::string replay = (dir / "replay.txt").string();
  auto r = runGame(fixture("narrow_band"), "level 1\nsolve " + replay + " 3 2 2000 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto s = solveLine(r);
  ASSERT_FALSE(s.is_null()) << r.output;
  EXPECT_EQ(s["won"], true) << s.dump();
  EXPECT_EQ(s["turns"], 1);
  EXPECT_EQ(s["level"], 1);
  EXPECT_GT(s["playedTurns"].get<int>(), 50) << "every angle of the grid was tried";
  ASSERT_TRUE(fs::exists(replay));

  const std::string script = readAll(replay);
  EXPECT_NE(script.find("\nseed "), std::string::npos) << script;
  EXPECT_NE(script.find("\nlevel 1\n"), std::string::npos) << script;
  auto again = runGame(fixture("narrow_band"), script);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  bool won = false;
  for (auto& e : again.of("event")) won |= e["name"] == "GAME_WIN";
  EXPECT_TRUE(won) << "the replay wins";
  auto boards = again.of("board");
  ASSERT_FALSE(boards.empty());
  EXPECT_EQ(boards.back()["score"], s["score"]);
  fs::remove_all(dir);
}

// One brick of 100000 right above the muzzle on the bottom row: it reaches the loss line
// whatever the aim.
TEST(Solver, ReportsALevelThatCannotBeWonAsNotWonAndWritesNoReplay) {
  auto dir = scenario::tempDir("solve");
  const std::string replay = (dir / "replay.txt").string();
  auto r = runGame(fixture("unwinnable"), "level 1\nsolve " + replay + " 6\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto s = solveLine(r);
  ASSERT_FALSE(s.is_null()) << r.output;
  EXPECT_EQ(s["won"], false) << s.dump();
  EXPECT_TRUE(s["turns"].is_null());
  EXPECT_TRUE(s["score"].is_null());
  EXPECT_GE(s["deepest"].get<int>(), 1) << "the lines were played until they lost";
  EXPECT_FALSE(fs::exists(replay));
  fs::remove_all(dir);
}

TEST(Solver, BadSolveLinesStopBeforeTheFirstFrame) {
  struct Case {
    std::string script, message;
  } cases[] = {
      {"level 1\nsolve /tmp/x.txt 0\n", "script line 2: the angle step must be 0.25 to 30 degrees"},
      {"level 1\nsolve /tmp/x.txt 3 0\n", "script line 2: jobs must be 1 or more"},
      {"level 1\nsolve /tmp/x.txt 3 2 2000 0\n", "script line 2: the turn limit must be 1 or more"},
      {"level 1\nsolve\n", "script line 2: expected \"solve FILE [STEP] [JOBS] [BUDGET] [TURNS]\""},
  };
  for (auto& c : cases) {
    auto r = runGame("", c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// A level the game refuses (nothing comes into view) returns to the lobby: the search stops
// with one error instead of waiting for a turn that never comes, and writes no replay.
TEST(Solver, StopsWithAnErrorWhenTheLevelIsRefused) {
  auto dir = scenario::tempDir("solve-refused");
  const std::string replay = (dir / "replay.txt").string();
  auto r = runGame(fixture("nothing_to_play"), "level 1\nsolve " + replay + " 6\n");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("the level was left before it was solved"), std::string::npos) << r.output;
  EXPECT_TRUE(solveLine(r).is_null()) << r.output;
  EXPECT_FALSE(fs::exists(replay));
  fs::remove_all(dir);
}

// An endless board is never won: there the solver plays for the turn limit, and a line that
// lasts it is reported as won, with a replay that lasts as long on the same board.
TEST(Solver, OnADailyBoardLastingTheTurnLimitIsTheGoal) {
  auto dir = scenario::tempDir("solve-daily");
  const std::string replay = (dir / "replay.txt").string();
  auto r = runGame("", "daily 2027-01-04\nuntil GAME_SHOOP_START 30\nsolve " + replay + " 12 2 3000 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto s = solveLine(r);
  ASSERT_FALSE(s.is_null()) << r.output;
  EXPECT_EQ(s["won"], true) << s.dump();
  EXPECT_EQ(s["turns"], 5);
  const std::string script = readAll(replay);
  EXPECT_NE(script.find("\ndaily 2027-01-04\n"), std::string::npos) << script;
  auto again = runGame("", script);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  auto boards = again.of("board");
  ASSERT_FALSE(boards.empty()) << again.output;
  EXPECT_EQ(boards.back()["turn"], 6) << "five volleys played, the sixth turn begun";
  EXPECT_EQ(boards.back()["score"], s["score"]);
  EXPECT_EQ(boards.back()["date"], "2027-01-04");
  fs::remove_all(dir);
}
