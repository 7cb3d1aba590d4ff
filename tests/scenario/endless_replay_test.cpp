// Recorded endless and daily games through the real game: a game played to its game over and
// its replay watched to the end meet the same board and score, from the game-over panel, from
// the lobby's list and in a later run; watching spends and keeps nothing; skip and the back key
// go back; a damaged recording is one error and the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"

using scenario::runGameIn;

namespace {

// `count` volleys, each fired at `aim` degrees, each waiting for the next turn.
std::string volleys(int count, int aim = 90) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "aim " + std::to_string(aim) + "\nfire\nuntil GAME_SHOOP_START 120\nwait 0.2\n";
  return s;
}

const std::string kStart = "until GAME_SHOOP_START 30\nwait 0.5\n";
// Declines the revive and traces the board at the game over.
const std::string kGameOver = "wait 1\nclick BtnClose\nuntil GAME_OVER_END 10\nstate\nwait 1\n";
// Watches the replay just opened to its game over and traces the board there.
const std::string kWatchToEnd = "until GAME_OVER_END 900\nstate\nwait 1\n";

struct Saved {
  int coins = 0;
  std::string tools, best, replay, history;
};

void save(const std::filesystem::path& dir, int coins, const std::string& tools,
          const std::vector<std::pair<std::string, std::string>>& more = {}) {
  eng::Prefs::open((dir / "prefs.sqlite").string());
  GameData::setCoin(coins);
  GameData::setToolsArray(tools);
  for (const auto& [key, value] : more) eng::Prefs::get().setString(key, value);
  eng::Prefs::close();
}

Saved saved(const std::filesystem::path& dir) {
  eng::Prefs::open((dir / "prefs.sqlite").string());
  Saved s{GameData::coin(), GameData::toolsArray(), eng::Prefs::get().getString("endlessBest"),
          EndlessData::endlessReplay(), eng::Prefs::get().getString("dailyHistory")};
  eng::Prefs::close();
  return s;
}

std::vector<std::string> events(const scenario::Run& r, const std::string& name) {
  std::vector<std::string> out;
  for (auto& e : r.of("event"))
    if (e.value("name", "") == name) out.push_back(e["args"].dump());
  return out;
}

std::vector<std::string> replayErrors(const scenario::Run& r) {
  std::vector<std::string> out;
  for (auto& l : r.of("log"))
    if (l.value("level", "") == "error") out.push_back(l.value("text", ""));
  return out;
}

void expectSameGame(const nlohmann::json& played, const nlohmann::json& watched, const std::string& what) {
  EXPECT_EQ(watched["cells"], played["cells"]) << what << ": the watched game ends on the board it recorded";
  EXPECT_EQ(watched["score"], played["score"]) << what;
  EXPECT_EQ(watched["turn"], played["turn"]) << what;
  EXPECT_EQ(watched["balls"].size(), played["balls"].size()) << what;
  ASSERT_TRUE(watched.contains("watching")) << what;
  EXPECT_EQ(watched["watching"]["playing"], false) << what << ": the recording has run out";
  EXPECT_EQ(watched["watching"]["score"], played["score"]) << what;
}

}  // namespace

TEST(EndlessReplayScenario, AReplayWatchedToItsEndMeetsTheBoardAndScoreItRecordedAndKeepsNothing) {
  // A game with a tool from the stock and a revive paid in coins, so the watch has to begin
  // with the coins and tools the game began with, and must not spend them again.
  auto data = scenario::tempDir("replay");
  save(data, 400, "[{\"ID\":6,\"num\":1}]");
  const std::string game = "mode endless 7\n" + kStart + "click Tool6\nwait 0.3\n" + volleys(12) +
                           "wait 1\nclick btnDiamond\nwait 1\n" + volleys(7) + kGameOver;
  auto r = runGameIn(data, "", game + "click BtnWatch\n" + kWatchToEnd + "click BtnBack\nwait 1.5\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 3u) << r.output;
  expectSameGame(boards[0], boards[1], "from the game-over panel");
  EXPECT_EQ(events(r, "FUHUO_BOMB3").size(), 2u) << "the paid revive, and again in the replay";
  EXPECT_EQ(events(r, "DOWNMENUE_ELIMATEEFF2").size(), 2u) << "the tool from the stock, and again in the replay";
  EXPECT_TRUE(replayErrors(r).empty()) << replayErrors(r)[0];
  const std::string over = "replay over: score " + boards[0]["score"].dump() + ", turns 19";
  EXPECT_GE(r.logIndex(over), 0) << r.output;
  // Back where it began: the game's own game-over panel, no replay on.
  EXPECT_FALSE(boards[2].contains("watching"));
  int overPanels = 0;
  for (auto& s : r.of("show")) overPanels += s.value("path", "") == "Prefabs/Panels/EndlessOverLayer";
  EXPECT_EQ(overPanels, 2);

  const Saved after = saved(data);
  EXPECT_EQ(after.coins, 250) << "one revive paid, none by the watch";
  EXPECT_EQ(after.tools, "[{\"ID\":6,\"num\":0}]");
  EXPECT_NE(after.replay.find("\nmode endless 7\n"), std::string::npos) << after.replay;

  // A later run watches the kept game from the lobby: another start frame, the same game.
  auto later = runGameIn(data, "", "watch best\n" + kWatchToEnd);
  ASSERT_EQ(later.exitCode, 0) << later.output;
  ASSERT_EQ(later.of("board").size(), 1u) << later.output;
  expectSameGame(boards[0], later.of("board")[0], "in a later run");
  const Saved again = saved(data);
  EXPECT_EQ(again.coins, after.coins);
  EXPECT_EQ(again.tools, after.tools);
  EXPECT_EQ(again.best, after.best);
  EXPECT_EQ(again.replay, after.replay) << "watching keeps no new recording";

  // The recording is a script of the --record format: on a fresh save with the coins and tools
  // it began with, the command line plays the same game.
  auto fresh = scenario::tempDir("replay-fresh");
  save(fresh, 400, "[{\"ID\":6,\"num\":1}]");
  auto script = runGameIn(fresh, "", after.replay + "state\n");
  ASSERT_EQ(script.exitCode, 0) << script.output;
  ASSERT_EQ(script.of("board").size(), 1u) << script.output;
  EXPECT_EQ(script.of("board")[0]["cells"], boards[0]["cells"]);
  EXPECT_GE(script.logIndex("endless over: score " + boards[0]["score"].dump() + ", turns 19"), 0) << script.output;
  std::filesystem::remove_all(fresh);
  std::filesystem::remove_all(data);
}

TEST(EndlessReplayScenario, TheDaysScoredTryIsKeptAndWatchedFromTheLobbysList) {
  auto data = scenario::tempDir("replay-daily");
  auto r = runGameIn(data, "",
                     "clock 2027-01-04\ndaily\n" + kStart + volleys(13) + kGameOver +
                         "click BtnLobby\nwait 1.5\nclick BtnReplays\nwait 1\ntree ReplayListLayer\nclick BtnWatch\n" +
                         kWatchToEnd + "click BtnBack\nwait 1.5\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 3u) << r.output;
  EXPECT_EQ(boards[0]["scored"], true);
  expectSameGame(boards[0], boards[1], "the day's game");
  EXPECT_EQ(boards[1]["watching"]["what"], "2027-01-04");
  EXPECT_EQ(boards[1]["date"], "2027-01-04");
  EXPECT_TRUE(replayErrors(r).empty()) << replayErrors(r)[0];
  EXPECT_EQ(boards[2]["endL"], nullptr) << "back in the lobby";
  const Saved after = saved(data);
  EXPECT_NE(after.history.find("\"score\":" + boards[0]["score"].dump()), std::string::npos) << after.history;

  // From the command line too: the date's board, under its full 64-bit seed.
  eng::Prefs::open((data / "prefs.sqlite").string());
  const std::string day = EndlessData::dailyReplay("2027-01-04");
  eng::Prefs::close();
  ASSERT_NE(day.find("\ndaily 2027-01-04\n"), std::string::npos) << day;
  auto script = scenario::runGame("", day + "state\n");
  ASSERT_EQ(script.exitCode, 0) << script.output;
  ASSERT_EQ(script.of("board").size(), 1u) << script.output;
  EXPECT_EQ(script.of("board")[0]["cells"], boards[0]["cells"]);
  EXPECT_EQ(script.of("board")[0]["score"], boards[0]["score"]);
  std::filesystem::remove_all(data);
}

TEST(EndlessReplayScenario, SkipAndTheBackKeyLeaveAWatchAndThePlayersTapsNeverReachItsGame) {
  auto data = scenario::tempDir("replay-skip");
  auto first = runGameIn(data, "", "mode endless 7\n" + kStart + volleys(12) + kGameOver);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const Saved before = saved(data);
  ASSERT_FALSE(before.replay.empty());
  struct Case {
    const char* way;
    const char* leave;
  } cases[] = {{"the skip button", "click BtnWatchSkip\n"}, {"the back key", "key escape\n"}};
  for (const Case& c : cases) {
    // A drag and release of the player's own while the replay plays, then the speed button
    // round its three speeds.
    auto r = runGameIn(data, "",
                       "watch best\nwait 0.1\naim 30\nfire\nwait 1\nclick BtnWatchSpeed\nwait 0.1\nstate\n"
                       "click BtnWatchSpeed\nwait 0.1\nstate\nclick BtnWatchSpeed\nwait 0.1\nstate\n" +
                           std::string(c.leave) + "wait 1.5\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << c.way << r.output;
    auto boards = r.of("board");
    ASSERT_EQ(boards.size(), 4u) << c.way << r.output;
    EXPECT_EQ(boards[0]["watching"]["speed"], 2) << c.way;
    EXPECT_EQ(boards[1]["watching"]["speed"], 4) << c.way;
    EXPECT_EQ(boards[2]["watching"]["speed"], 1) << c.way;
    EXPECT_EQ(boards[2]["watching"]["playing"], true) << c.way;
    EXPECT_FALSE(boards[3].contains("watching")) << c.way;
    EXPECT_EQ(boards[3]["endL"], nullptr) << c.way << ": back in the lobby";
    EXPECT_EQ(r.of("scene").back().value("name", ""), "StartScene") << c.way;
    bool skipped = false;
    for (auto& l : r.of("log")) skipped |= l.value("text", "").rfind("replay: skipped at frame ", 0) == 0;
    EXPECT_TRUE(skipped) << c.way;
    // Every volley of the watch went straight up, as recorded: the player's aim at 30 degrees
    // fired nothing.
    for (const std::string& dir : events(r, "GAME_BALL_FORCE"))
      EXPECT_LT(std::abs(nlohmann::json::parse(dir)[0][0].get<double>()), 0.01) << c.way << dir;
    EXPECT_FALSE(events(r, "GAME_BALL_FORCE").empty()) << c.way;
    const Saved after = saved(data);
    EXPECT_EQ(after.best, before.best) << c.way;
    EXPECT_EQ(after.replay, before.replay) << c.way;
    EXPECT_EQ(after.coins, before.coins) << c.way;
  }
  std::filesystem::remove_all(data);
}

TEST(EndlessReplayScenario, ADamagedRecordingIsOneErrorAndTheGameGoesOn) {
  auto data = scenario::tempDir("replay-damaged");
  const std::string damaged = "# Brick Volley recording\nseed 7\nat 40\nmode endless 7\nat 20\ndown 1 2\n";
  save(data, 0, "[]", {{"endlessBest", "{\"score\":300,\"turns\":4}"}, {"endlessReplay", damaged}});
  auto r = runGameIn(data, "",
                     "wait 2\nwatch best\nwait 1\nstate\nclick BtnReplays\nwait 1\nclick BtnWatch\nwait 1\n"
                     "tree ReplayListLayer\nclick BtnClose\nwait 1\nclick BtnEndless\n" +
                         kStart + "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto errors = replayErrors(r);
  ASSERT_EQ(errors.size(), 2u) << "one error for each try: " << r.output;
  for (const std::string& e : errors)
    EXPECT_EQ(e,
              "replay: the recording of the best endless game is damaged (recording line 5: a frame before the one "
              "above it: at 20); nothing was played");
  int messages = 0;
  for (auto& m : r.of("message")) messages += !m.value("text", "").empty();
  EXPECT_EQ(messages, 2) << "and a message on screen each time";
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]["endL"], nullptr) << "the lobby stays";
  EXPECT_FALSE(boards[0].contains("watching"));
  EXPECT_FALSE(r.of("tree").back()["nodes"].empty()) << "the list stays open";
  EXPECT_EQ(boards[1]["mode"], "endless") << "and a game starts as ever";
  EXPECT_EQ(saved(data).replay, damaged) << "the damaged recording is left as it was";
  std::filesystem::remove_all(data);
}

TEST(EndlessReplayScenario, AWatchedGameThatLeavesItsSceneEndsTheWatch) {
  // A recording whose tap lands on the restart button: the game it plays is not the one it
  // says it recorded, and the watch must not go on feeding a scene of another game, nor keep
  // the player's taps from the lobby.
  auto data = scenario::tempDir("replay-strays");
  const std::string strays =
      "# Brick Volley recording: replay with brickvolley --headless --script FILE\n"
      "# endless game: score 500, turns 3\n# start: coins 0, tools []\nseed 7\nat 100\nmode endless 7\n"
      "at 160\ndown 246 604\nat 161\nup 246 604\nat 5000\n";
  save(data, 0, "[]", {{"endlessBest", "{\"score\":500,\"turns\":3}"}, {"endlessReplay", strays}});
  auto r = runGameIn(data, "", "watch best\nwait 3\nstate\nclick BtnEndless\n" + kStart + "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto errors = replayErrors(r);
  ASSERT_EQ(errors.size(), 1u) << r.output;
  EXPECT_EQ(errors[0].rfind("replay: the watched game left its scene at recorded frame ", 0), 0u) << errors[0];
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 2u) << r.output;
  EXPECT_FALSE(boards[0].contains("watching"));
  EXPECT_EQ(boards[0]["endL"], nullptr) << "back in the lobby";
  EXPECT_EQ(boards[1]["mode"], "endless") << "where the player's own taps work again";
  EXPECT_EQ(saved(data).best, "{\"score\":500,\"turns\":3}");
  std::filesystem::remove_all(data);
}
