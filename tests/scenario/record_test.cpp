// Recorded games: the input of a run written as a script that replays the same game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/scenario_support.h"

namespace fs = std::filesystem;
using scenario::runGame;

namespace {

const std::string kLauncher = "--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/launcher";

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Plays in a window (SDL's dummy video and audio drivers: no display needed) and records.
int playInWindow(const fs::path& dir, const std::string& script, std::string& output) {
  std::ofstream(dir / "play.txt") << script;
  std::vector<std::string> argv = {BV_GAME_BINARY};
  for (std::string& w : scenario::words(kLauncher)) argv.push_back(std::move(w));
  argv.insert(argv.end(), {"--data-dir", (dir / "data").string(), "--script", (dir / "play.txt").string(), "--record",
                           (dir / "game.txt").string()});
  scenario::Run r = scenario::runProgram(argv, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  output += r.output;
  return r.exitCode;
}

/// The lines that make the game: everything but the engine log, which names files and times.
std::vector<nlohmann::json> gameLines(const scenario::Run& r) {
  std::vector<nlohmann::json> out;
  for (auto& l : r.trace)
    if (l.value("kind", "") != "log") out.push_back(l);
  return out;
}

}  // namespace

// A game played in the window (the input comes from a script here, through the same queue
// as the mouse) replays headless frame for frame: same seed, throws, hits, events and board.
TEST(Record, AWindowGameReplaysHeadlessToTheSameBoardAndScore) {
  auto dir = scenario::tempDir("record");
  const std::string play =
      "level 1\nframes 30\naim 90\nfire\nuntil GAME_SHOOP_START 60\naim 60\nfire\nuntil GAME_SHOOP_START 60\n"
      "state\nquit\n";
  std::string out;
  ASSERT_EQ(playInWindow(dir, play, out), 0) << out;
  const std::string recorded = readAll(dir / "game.txt");
  ASSERT_NE(recorded.find("\nseed "), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("aim"), std::string::npos) << "the drag is recorded as pointer input:\n" << recorded;

  // The original's board, printed by its state line.
  auto boardOf = [](const std::string& text) {
    auto at = text.find("board {");
    return at == std::string::npos ? nlohmann::json()
                                   : nlohmann::json::parse(text.substr(at + 6, text.find('\n', at) - at - 6));
  };
  const auto played = boardOf(out);
  ASSERT_FALSE(played.is_null()) << out;

  // The replay: a fresh data folder, no seed on the command line, the recording as it is
  // plus a state line at its last frame.
  auto replay = runGame(kLauncher, recorded + "state\n");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(boardOf(replay.output), played);
  int worn = 0;  // bricks the two volleys wore down from 200
  for (auto& cell : played["cells"]) worn += cell.contains("num") && cell["num"].get<int>() < 200;
  EXPECT_GT(worn, 0) << played.dump();
  EXPECT_FALSE(replay.of("launch").empty());

  // And a second replay traces exactly what the first did, line for line.
  auto again = runGame(kLauncher, recorded);
  auto first = gameLines(replay), second = gameLines(again);
  first.erase(std::remove_if(first.begin(), first.end(), [](auto& l) { return l["kind"] == "board"; }), first.end());
  EXPECT_EQ(first, second);
  fs::remove_all(dir);
}

TEST(Record, AHeadlessRecordingReplaysItsTrace) {
  auto dir = scenario::tempDir("record");
  const std::string file = (dir / "game.txt").string();
  auto played = runGame(kLauncher + " --seed 31 --record " + file,
                        "level 1\nframes 30\naim 90\nfire\nuntil GAME_SHOOP_START 60\nframes 20\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const std::string recorded = readAll(file);
  EXPECT_EQ(recorded.substr(0, recorded.find('\n')),
            "# Brick Volley recording: replay with brickvolley --headless --script " + file)
      << "a heading in the game's own name says how to replay it";
  EXPECT_NE(recorded.find("\nseed 31\n"), std::string::npos) << recorded;
  auto replay = runGame(kLauncher, recorded);
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(gameLines(replay), gameLines(played));
  fs::remove_all(dir);
}

TEST(Record, BadRecordingsAndReplayLinesStopWithOneClearError) {
  struct Case {
    std::string args, script, message;
  } cases[] = {
      {"--record /nonexistent-folder/x/game.txt", "frames 1\n",
       "record file \"/nonexistent-folder/x/game.txt\" cannot be written"},
      {"--record", "", "option --record needs a value"},
      {"", "frames 5\nat 3\n", "script line 2: frame 3 has passed (this is frame 6): at 3"},
      {"", "at x\n", "script line 1: \"x\" is not a whole number: at x"},
  };
  for (auto& c : cases) {
    auto r = runGame(c.args, c.script);
    EXPECT_EQ(r.exitCode, 2) << c.args << " | " << c.script << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}
