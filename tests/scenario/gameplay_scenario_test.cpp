// The play screen driven through the automation commands: a whole turn, the recall button,
// the ball count by level, a broken level file and the time limit of `until`.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using scenario::runGame;

// Sums `num` over the board's cells. A cell without that key adds 0, so it can stay in the list
// without changing the total.
int hitsLeft(const nlohmann::json& board) {
  int n = 0;
  for (auto& c : board["cells"]) n += c.value("num", 0);
  return n;
}

// Returns the text of each error-level log line in trace order, so callers can check both how many
// there were and what the first one said.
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
  // `endL` moves by one over the turn, 11 to 12, which shows that the second `until` waited for a
  // new turn and not the one already begun.
  EXPECT_EQ(boards[0]["endL"], 11);
  EXPECT_EQ(boards[1]["endL"], 12);
  EXPECT_EQ(boards[0]["balls"].size(), 50u);
  EXPECT_TRUE(boards[1]["canShoot"].get<bool>()) << "the next turn allows shooting";
  EXPECT_LT(hitsLeft(boards[1]), hitsLeft(boards[0]));
  auto hits = r.of("hit");
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(hits[0].contains("row") && hits[0].contains("col") && hits[0].contains("num"));
  // The streamed `errorLines(r)[0]` is evaluated only when the check fails, so an empty list is
  // never indexed.
  EXPECT_TRUE(errorLines(r).empty()) << errorLines(r)[0];
}

TEST(GameplayScenario, RecallButtonEndsTheFlight) {
  auto r = runGame("",
                   "level 2\nuntil GAME_SHOOP_START\naim 80\nfire\nframes 20\nclick DownBox\n"
                   "until GAME_SHOOP_START 2\nstate\n");  // a full volley alone takes 3 s
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // `auto` copies the element out of the temporary list, so the loop below can safely refer into
  // it.
  auto board = r.of("board").at(0);
  for (auto& b : board["balls"]) EXPECT_EQ(b, "Ready");
}

TEST(GameplayScenario, BallCountFollowsTheLevelNumber) {
  // Both runs share one fixture folder and differ only in the level number, which puts the step
  // from 50 to 60 balls between levels 99 and 100.
  const std::string far = "--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/far_levels";
  auto r99 = runGame(far, "level 99\nuntil GAME_SHOOP_START\nstate\n");
  auto r100 = runGame(far, "level 100\nuntil GAME_SHOOP_START\nstate\n");
  ASSERT_EQ(r99.exitCode, 0) << r99.output;
  ASSERT_EQ(r100.exitCode, 0) << r100.output;
  EXPECT_EQ(r99.of("board").at(0)["balls"].size(), 50u);
  EXPECT_EQ(r100.of("board").at(0)["balls"].size(), 60u);
}

// A level file that is missing, cannot be read or fails its checks is never played: one
// error naming the file, a message, and back to the lobby; no win, no turn.
TEST(GameplayScenario, UnplayableLevelFileIsRefusedAndLeadsBackToTheLobby) {
  struct Case {
    std::string args;
    int level;
    const char* named;
  } cases[] = {
      {"--streaming-assets " + std::string(BV_TEST_DIR) + "/gameplay/fixtures/broken", 1, "Level/Level_1_cfg.json"},
      {"", 151, "Level/Level_151_cfg.json"},
      // Nothing to play: no cells at all, or bricks only in the rows that never show.
      {"--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/nothing_to_play", 1,
       "Level/Level_1_cfg.json: nothing to play"},
      {"--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/nothing_to_play", 2,
       "Level/Level_2_cfg.json: nothing to play"},
  };
  for (const Case& c : cases) {
    auto r = runGame(c.args, "level " + std::to_string(c.level) + "\nframes 30\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto errors = errorLines(r);
    ASSERT_EQ(errors.size(), 1u) << r.output;
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    auto scenes = r.of("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["name"], "StartScene") << r.output;
    auto messages = r.of("message");
    ASSERT_EQ(messages.size(), 1u) << r.output;
    EXPECT_EQ(messages[0]["id"], "toast.damagedLevel");
    EXPECT_NE(messages[0]["text"].get<std::string>().find(std::to_string(c.level)), std::string::npos);
    for (auto& e : r.of("event")) {
      EXPECT_NE(e.value("name", ""), "GAME_WIN") << e.dump();
      EXPECT_NE(e.value("name", ""), "GAME_SHOOP_START") << "no turn starts on a refused level";
    }
  }
}

TEST(GameplayScenario, UntilTakesOnlyAFinitePositiveLimit) {
  // `nan` needs its own case because each ordered comparison with it is false, so a plain `<= 0`
  // test would let it through.
  for (const char* limit : {"nan", "inf", "-inf", "0", "-2"}) {
    auto r = runGame("", std::string("until GAME_WIN ") + limit + "\n");
    // Exit code 2 marks a script that is rejected, as opposed to 3 for a wait that ran out.
    EXPECT_EQ(r.exitCode, 2) << limit << ": " << r.output;
    EXPECT_NE(r.output.find("script line 1"), std::string::npos) << r.output;
  }
}

TEST(GameplayScenario, UntilGivesUpAfterItsLimitWithExitCode3AndSaysWhy) {
  // The lobby never sends GAME_WIN; a headless frame is 1/60 s of game time.
  struct Case {
    const char* line;
    const char* why;
    // Seconds times 60: 1.5 s gives 90 frames, and the default 60 s gives 3600.
    int frames;  // the limit in frames
  } cases[] = {
      {"until GAME_WIN 1.5", "until GAME_WIN: not sent within 1.5 seconds", 90},
      {"until GAME_WIN", "until GAME_WIN: not sent within 60 seconds (the default limit)", 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = runGame("", std::string("frames 1\n") + c.line + "\n");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    const std::string message = std::string("script line 2: ") + c.why + ": " + c.line;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    std::vector<nlohmann::json> errors;
    for (auto& l : r.of("log"))
      if (l["level"] == "error") errors.push_back(l);
    ASSERT_EQ(errors.size(), 1u) << r.output;
    EXPECT_EQ(errors[0]["text"], message);
    const int frame = errors[0]["frame"];
    EXPECT_GE(frame, c.frames) << "it waits the whole limit";
    // The slack of 10 covers frames outside the wait itself, such as the one from `frames 1`; the
    // first case must end between frames 90 and 100.
    EXPECT_LE(frame, c.frames + 10) << "and no longer";
  }
}

}  // namespace
