// Rules a player must be able to trust, on the real game: a board tool that would do nothing
// is refused and costs nothing, the bottom-row tool clears bricks and not a row of items, and
// a fixed cell stuck above the board never blocks the win nor shows over the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {

const std::string kFixtures = std::string(BV_TEST_DIR) + "/scenario/fixtures/";

/// Saved progress with these coins and this tool stock.
std::function<void(const std::filesystem::path&)> saved(int coins, const std::string& tools) {
  return [=](const std::filesystem::path& dir) {
    eng::Prefs::open((dir / "prefs.sqlite").string());
    GameData::setCoin(coins);
    GameData::setToolsArray(tools);
    eng::Prefs::close();
  };
}

std::vector<std::string> eventNames(const scenario::Run& r) {
  std::vector<std::string> out;
  for (auto& e : r.of("event")) out.push_back(e["name"]);
  return out;
}

bool sent(const scenario::Run& r, const std::string& name) {
  for (const auto& n : eventNames(r))
    if (n == name) return true;
  return false;
}

/// The names of the active nodes in the last `tree` line.
std::map<std::string, nlohmann::json> lastTree(const scenario::Run& r) {
  std::map<std::string, nlohmann::json> out;
  auto trees = r.of("tree");
  if (trees.empty()) return out;
  for (auto& n : trees.back()["nodes"]) out.emplace(n["name"].get<std::string>(), n);
  return out;
}

}  // namespace

// Level 2 of the fixture shows only an item: the brick waits above the board. Every board tool
// that needs a brick is refused with a message: no coins go, no stock goes, no video is offered.
TEST(PlayRulesScenario, ABoardToolWithNothingToDoIsRefusedWithoutCharge) {
  struct Case {
    const char* what;
    int coins;
    const char* stock;
  } cases[] = {
      {"paid with coins", 500, ""},
      {"taken from stock", 0, R"([{"ID":3,"num":1},{"ID":5,"num":1},{"ID":6,"num":1}])"},
      {"neither: the video offer", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r =
        runGame("--streaming-assets " + kFixtures + "tool_checks",
                "language en\nlevel 2\nuntil GAME_SHOOP_START\nclick Tool3\nclick Tool5\nclick Tool6\nframes 5\ntree\n",
                saved(c.coins, c.stock));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* tool : {"DOWNMENUE_LIMATE20", "DOWNMENUE_LIMATELINE", "DOWNMENUE_ELIMATEEFF2", "UPDATA_COIN"})
      EXPECT_FALSE(sent(r, tool)) << tool;
    auto messages = r.of("message");
    ASSERT_EQ(messages.size(), 3u) << r.output;
    for (auto& m : messages) EXPECT_EQ(m["text"], "No brick for this tool to act on");
    auto nodes = lastTree(r);
    EXPECT_EQ(nodes.count("VideoConfirmPanel"), 0u) << "no video is offered for nothing";
    for (const char* tool : {"Tool3", "Tool5", "Tool6"})
      EXPECT_EQ(nodes.at(tool)["clickable"], true) << tool << " stays available";
  }
}

// Level 1 of the fixture: the lowest row holds two items only, the row above two bricks of 50.
// The bottom-row tool clears the bricks.
// Tool 5 costs 120 coins (the economy table).
TEST(PlayRulesScenario, ClearTheBottomRowClearsTheLowestRowWithABrick) {
  auto r = runGame("--streaming-assets " + kFixtures + "tool_checks",
                   "level 1\nuntil GAME_SHOOP_START\nclick Tool5\nframes 40\nstate\n", saved(120, ""));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(sent(r, "DOWNMENUE_LIMATELINE"));
  EXPECT_TRUE(r.of("message").empty()) << r.output;
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 1u) << r.output;
  int bricks = 0, items = 0;
  for (auto& cell : boards[0]["cells"]) {
    const std::string t = cell["template"];
    if (t.find("type_1") != std::string::npos) ++bricks;
    if (t.find("type_2") != std::string::npos) ++items;
  }
  EXPECT_EQ(bricks, 0) << boards[0].dump();
  EXPECT_EQ(items, 2) << "the items stay";
  EXPECT_TRUE(sent(r, "GAME_WIN")) << "the last bricks went: the level is won";
}

// An iron block (and a fixed brick under it) that come down from the waiting rows stop above
// the board for good: they keep no level from being won and are not drawn over the HUD.
TEST(PlayRulesScenario, AFixedCellStuckAboveTheBoardNeitherBlocksTheWinNorShows) {
  // Level 1: the iron block waits in row 12, a brick of 1 stands under the muzzle.
  auto win = runGame("--streaming-assets " + kFixtures + "iron_on_top",
                     "level 1\nuntil GAME_SHOOP_START\naim 90\nfire\nuntil GAME_WIN 60\n");
  EXPECT_EQ(win.exitCode, 0) << win.output;

  // Level 2: a fixed brick waits in row 11 under the iron block, the brick of 900 holds the
  // level open; after the second reveal neither waiting cell shows.
  auto r = runGame("--streaming-assets " + kFixtures + "iron_on_top",
                   "level 2\nuntil GAME_SHOOP_START\naim 90\nfire\nuntil GAME_SHOOP_START 60\nframes 2\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto boards = r.of("board");
  ASSERT_EQ(boards.size(), 1u) << r.output;
  EXPECT_EQ(boards[0]["endL"], 12);
  int waiting = 0;
  for (auto& cell : boards[0]["cells"]) {
    if (cell["row"].get<int>() < 11) continue;
    ++waiting;
    EXPECT_EQ(cell["shown"], false) << cell.dump();
  }
  EXPECT_EQ(waiting, 2) << boards[0].dump();
}

namespace {

/// The board line of a `state` without the ball pictures: what a player sees of the game.
nlohmann::json boardOf(const nlohmann::json& b) {
  return {{"cells", b["cells"]}, {"balls", b["balls"]}, {"score", b["score"]}, {"endL", b["endL"]}};
}

}  // namespace

// The pause stops the game: nothing is hit, nothing moves and no turn ends behind the pause
// panel, however long it stays; after it the volley goes on exactly as it would have without
// the pause. Minimising the window mid-volley pauses the same way.
TEST(PlayRulesScenario, PauseFreezesTheVolleyAndResumeGoesOnExactly) {
  const std::string shot = "level 1\nuntil GAME_SHOOP_START\naim 60\nfire\nframes 30\n";
  auto straight = runGame("", shot + "until GAME_SHOOP_START 60\nstate\n");
  ASSERT_EQ(straight.exitCode, 0) << straight.output;
  for (const char* pause : {"click BtnPause", "host pause true"}) {
    SCOPED_TRACE(pause);
    auto r = runGame("", shot + pause +
                             "\nframes 2\nstate\nframes 600\nstate\nhost pause false\nclick BtnContinue\n"
                             "until GAME_SHOOP_START 60\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto boards = r.of("board");
    ASSERT_EQ(boards.size(), 3u) << r.output;
    EXPECT_EQ(boardOf(boards[0]), boardOf(boards[1])) << "ten seconds behind the pause panel change nothing";
    const long from = boards[0]["frame"], to = boards[1]["frame"];
    for (auto& h : r.of("hit")) {
      const long f = h["frame"];
      EXPECT_FALSE(f > from && f <= to) << "a brick was hit behind the pause panel: " << h.dump();
    }
    for (auto& e : r.of("event")) {
      const long f = e["frame"];
      if (f > from && f <= to) {
        EXPECT_NE(e["name"], "GAME_SHOOP_START") << "no turn ends while paused";
      }
    }
    EXPECT_EQ(boardOf(boards[2]), boardOf(straight.of("board").at(0))) << "the volley ends as without the pause";
  }

  // A recorded game with a pause in it replays to the same board.
  const auto dir = scenario::tempDir("paused-record");
  const std::string rec = (dir / "game.txt").string();
  auto played = runGame("--record " + rec, shot +
                                               "click BtnPause\nframes 120\nclick BtnContinue\n"
                                               "until GAME_SHOOP_START 60\nstate\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  std::ifstream in(rec);
  const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(recorded.find("at "), std::string::npos) << recorded;
  auto replay = runGame("", recorded + "state\n");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(boardOf(replay.of("board").at(0)), boardOf(played.of("board").at(0)));
}

// Level 81 aimed at 63.1 degrees (seed 7) sent two balls into a loop above its locked top row
// that wore nothing down for an hour of game time. Every turn ends now: the speed rises while no
// brick is worn down, and after 30 s without wear the balls are called home.
TEST(PlayRulesScenario, AVolleyThatWearsNoBrickDownStillEnds) {
  auto r = runGame("--seed 7", "level 81\nuntil GAME_SHOOP_START\naim 63.1\nfire\nuntil GAME_SHOOP_START 120\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto turns = r.of("turn");
  ASSERT_EQ(turns.size(), 1u) << r.output;
  EXPECT_LE(turns[0]["quiet"].get<double>(), 30.1) << "no 30 s without wear go by unanswered: " << turns[0].dump();
  bool recalled = false, fast = false;
  for (auto& e : r.of("event")) {
    if (e["name"] == "GAME_QUICKBG" && e["args"][0] == 1) fast = true;
    if (e["name"] == "GAME_ALLBALL_BACK") {
      recalled = true;
      EXPECT_TRUE(fast) << "the speed-up comes before the recall";
    }
  }
  EXPECT_EQ(recalled, r.logIndex("no brick worn down for 30 s: the balls are called home") >= 0);
}

namespace {

int exitRequests(const scenario::Run& r) {
  int n = 0;
  for (auto& o : r.of("bridge-out"))
    if (o.contains("code") && o["code"] == 8) ++n;
  return n;
}

std::vector<std::string> shownPanels(const scenario::Run& r, const char* kind) {
  std::vector<std::string> out;
  for (auto& l : r.of(kind))
    if (l["layer"] == "panelLayer" || l["layer"] == "settingLayer") out.push_back(l["path"]);
  return out;
}

}  // namespace

// Escape as on a desktop: it closes the panel on top, pauses a level in play, goes back one
// screen elsewhere, and asks whether to quit only on the lobby.
TEST(PlayRulesScenario, EscapeClosesPausesGoesBackAndAsksToQuitOnlyOnTheLobby) {
  // In play, mid-volley: the first Escape pauses, the second goes on.
  auto play = runGame("",
                      "level 1\nuntil GAME_SHOOP_START\naim 60\nfire\nframes 30\nkey escape\nframes 5\n"
                      "state\nframes 120\nstate\nkey escape\nframes 30\n");
  ASSERT_EQ(play.exitCode, 0) << play.output;
  EXPECT_EQ(shownPanels(play, "show"), (std::vector<std::string>{"Prefabs/Panels/YuLan", "Prefabs/Panels/StopLayer"}));
  auto hidden = shownPanels(play, "hide");
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "Prefabs/Panels/StopLayer"), 1) << "the second Escape goes on";
  auto boards = play.of("board");
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]["cells"], boards[1]["cells"]) << "paused";
  EXPECT_EQ(exitRequests(play), 0) << "no quit question in play";

  // The level map: back to the lobby. The lobby with its settings open: the settings close;
  // then the quit question, declined.
  auto lobby = runGame("",
                       "host exit-answer false\nframes 90\nclick BtnLevel\nframes 10\nkey escape\nframes 10\n"
                       "click BtnSetting\nframes 10\nkey escape\nframes 10\nkey escape\nframes 10\n");
  ASSERT_EQ(lobby.exitCode, 0) << lobby.output;
  std::vector<std::string> scenes;
  for (auto& s : lobby.of("scene")) scenes.push_back(s["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"LogoScene", "StartScene", "LevelScene", "StartScene"}));
  auto shown = shownPanels(lobby, "show");
  ASSERT_EQ(shown.size(), 1u) << lobby.output;
  EXPECT_EQ(shownPanels(lobby, "hide"), shown) << "Escape closed the settings";
  EXPECT_EQ(exitRequests(lobby), 1) << "one quit question, on the lobby";
}

// The restart button beside pause asks once during a volley: the first tap says what a second
// does, the second restarts. Between turns a tap restarts at once.
TEST(PlayRulesScenario, RestartAsksOnceDuringAVolley) {
  auto creates = [](const scenario::Run& r) {
    int n = 0;
    for (auto& e : r.of("event")) n += e["name"] == "GAME_CREATE_BALL";
    return n;
  };
  auto r = runGame(
      "", "language en\nlevel 1\nuntil GAME_SHOOP_START\naim 60\nfire\nframes 30\nclick BtnLevelStart\nframes 30\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(creates(r), 1) << "one tap mid-volley restarts nothing";
  auto messages = r.of("message");
  ASSERT_EQ(messages.size(), 1u) << r.output;
  EXPECT_EQ(messages[0]["text"], "Tap again to restart the level");

  auto twice = runGame("",
                       "level 1\nuntil GAME_SHOOP_START\naim 60\nfire\nframes 30\nclick BtnLevelStart\n"
                       "frames 30\nclick BtnLevelStart\nframes 15\nclick BtnStart\nframes 30\n");
  ASSERT_EQ(twice.exitCode, 0) << twice.output;
  EXPECT_EQ(creates(twice), 2) << "the second tap restarts";

  auto between =
      runGame("", "level 1\nuntil GAME_SHOOP_START\nclick BtnLevelStart\nframes 15\nclick BtnStart\nframes 30\n");
  ASSERT_EQ(between.exitCode, 0) << between.output;
  EXPECT_EQ(creates(between), 2) << "between turns nothing is lost: no question";
  EXPECT_TRUE(between.of("message").empty());
}

// The level start panel stays with the level's number, its miniature and its start button until
// the player taps start; Escape on it leaves the level unplayed.
TEST(PlayRulesScenario, TheLevelStartPanelWaitsForThePlayer) {
  auto r = runGame("", "language zh\nframes 90\nclick BtnPlay\nframes 120\ntree YuLan\nclick BtnStart\nframes 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto nodes = lastTree(r);
  EXPECT_EQ(nodes.at("Title")["text"], "关卡: 1");
  EXPECT_EQ(nodes.at("BtnStart")["clickable"], true);
  int cells = 0;
  const auto trees = r.of("tree");
  for (auto& n : trees.back()["nodes"]) cells += n["name"] == "Prefabs/Items/Yulan/yulanitem";
  EXPECT_GT(cells, 0) << "the miniature";
  long shown = -1, started = -1;
  for (auto& l : r.trace) {
    if (shown < 0 && l.value("kind", "") == "show" && l.value("path", "") == "Prefabs/Panels/YuLan") shown = l["frame"];
    if (started < 0 && l.value("kind", "") == "event" && l.value("name", "") == "GAME_PLAY_START") started = l["frame"];
  }
  ASSERT_GE(shown, 0);
  EXPECT_GE(started, shown + 120) << "nothing starts before the tap";

  auto back = runGame("", "frames 90\nclick BtnPlay\nframes 20\nkey escape\nframes 20\n");
  ASSERT_EQ(back.exitCode, 0) << back.output;
  std::vector<std::string> scenes;
  for (auto& s : back.of("scene")) scenes.push_back(s["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"LogoScene", "StartScene", "GameScene", "StartScene"}));
  for (auto& e : back.of("event")) EXPECT_NE(e["name"], "GAME_PLAY_START");
}

// The 150-level map scrolls under the mouse: Page Down by a screen of the list, each notch of
// the wheel by 120 units, never past its top.
TEST(PlayRulesScenario, TheWheelAndPageKeysScrollTheLevelMap) {
  auto r = runGame("",
                   "frames 90\nclick BtnLevel\nframes 10\nmove 0 0\nframes 1\ntree Level1\nkey wheel up\nframes 2\n"
                   "tree Level1\nkey pagedown\nframes 2\ntree Level1\nkey wheel up\nkey wheel up\nframes 2\n"
                   "tree Level1\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<float> ys;
  for (auto& t : r.of("tree")) ys.push_back(t["nodes"][0]["rect"][1]);
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_FLOAT_EQ(ys[1], ys[0]) << "the top of the list stays at the top";
  EXPECT_FLOAT_EQ(ys[2], ys[0] + 800) << "Page Down: the viewport's height";
  EXPECT_FLOAT_EQ(ys[3], ys[2] - 240) << "two notches up";
}
