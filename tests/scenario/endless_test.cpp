// Endless play and the daily challenge through the real game: a game to its game-over panel,
// the best kept for the lobby, one scored daily try a day across a change of date, and the same
// game from the same seed and aims.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario_support.h"

using scenario::runGame;
using scenario::runGameIn;

namespace {

// `volleys` turns, each fired at the next angle of `aims` (round again when they run out).
std::string volleys(int count, std::vector<int> aims = {90}) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += "aim " + std::to_string(aims[static_cast<size_t>(i) % aims.size()]) +
         "\nfire\nuntil GAME_SHOOP_START 120\nwait 0.2\n";
  return s;
}

// The text of the first node named `name` in the last tree trace of `r`.
std::string textOf(const scenario::Run& r, const std::string& name) {
  const auto trees = r.of("tree");
  if (trees.empty()) return "";
  for (const auto& n : trees.back()["nodes"])
    if (n.value("name", "") == name) return n.value("text", "");
  return "";
}

// The board's traced states (the `state` command), in order.
std::vector<nlohmann::json> boards(const scenario::Run& r) { return r.of("board"); }

}  // namespace

TEST(EndlessScenario, AGameEndsOnItsGameOverPanelAndTheBestStaysForTheLobby) {
  // Straight up every turn: the side columns come down until a cell crosses the line; the
  // revive is declined.
  auto data = scenario::tempDir("endless");
  auto r = runGameIn(data, "",
                     "mode endless 7\nuntil GAME_SHOOP_START 30\nwait 0.5\n" + volleys(12) +
                         "wait 1\nclick BtnClose\nwait 1\ntree Score\nclick BtnLobby\nwait 1.5\ntree BtnEndless\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  long over = -1;
  std::string score;
  for (size_t i = 0; i < r.trace.size(); ++i) {
    const std::string text = r.trace[i].value("text", "");
    if (text.rfind("endless over: score ", 0) == 0) {
      over = static_cast<long>(i);
      score = text.substr(20, text.find(',') - 20);
    }
  }
  ASSERT_GE(over, 0) << "the game ended";
  EXPECT_NE(r.output.find("endless over: score " + score + ", turns 12"), std::string::npos) << r.output;
  EXPECT_GT(std::stoi(score), 0);
  bool failurePanel = false;
  for (auto& e : r.of("event")) EXPECT_NE(e.value("name", ""), "GAME_WIN") << "an endless board is never won";
  for (auto& l : r.of("log")) failurePanel |= l.value("text", "").find("GameEndLayer") != std::string::npos;
  EXPECT_FALSE(failurePanel) << "the level failure panel stays shut";
  // The lobby's button shows the new best.
  EXPECT_NE(textOf(r, "Record").find(score), std::string::npos) << textOf(r, "Record");

  // A second, shorter game on the same save beats nothing: the best stays.
  auto again = runGameIn(data, "",
                         "mode endless 7\nuntil GAME_SHOOP_START 30\nwait 0.5\n" + volleys(12) +
                             "wait 1\nclick BtnClose\nwait 1\ntree Best\n");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(textOf(again, "Best").find(score), std::string::npos) << textOf(again, "Best");
  std::filesystem::remove_all(data);
}

TEST(EndlessScenario, OneScoredDailyTryADayAndTheSameBoardForTheSameDate) {
  auto data = scenario::tempDir("daily");
  const std::string start = "until GAME_SHOOP_START 30\nwait 0.5\nstate\n";
  auto first = runGameIn(data, "", "clock 2027-01-04\ndaily\n" + start + volleys(2, {60, 120}) + "state\n");
  auto second = runGameIn(data, "", "clock 2027-01-04\ndaily\n" + start + volleys(2, {60, 120}) + "state\n");
  auto nextDay = runGameIn(data, "", "clock 2027-01-05\ndaily\n" + start);
  std::filesystem::remove_all(data);
  for (auto* r : {&first, &second, &nextDay}) ASSERT_EQ(r->exitCode, 0) << r->output;
  ASSERT_EQ(boards(first).size(), 2u);
  ASSERT_EQ(boards(second).size(), 2u);
  ASSERT_EQ(boards(nextDay).size(), 1u);
  const auto a = boards(first)[0], b = boards(second)[0], c = boards(nextDay)[0];
  EXPECT_EQ(a["mode"], "daily");
  EXPECT_EQ(a["date"], "2027-01-04");
  EXPECT_EQ(a["scored"], true) << "the day's first try counts";
  EXPECT_EQ(b["scored"], false) << "a second try that day is practice";
  EXPECT_EQ(c["scored"], true) << "a new day, a new scored try";
  EXPECT_EQ(a["seed"], b["seed"]);
  EXPECT_EQ(a["cells"], b["cells"]) << "one date, one board";
  EXPECT_EQ(boards(first)[1]["cells"], boards(second)[1]["cells"]) << "and the same aims play it the same way";
  EXPECT_NE(a["seed"], c["seed"]);
}

TEST(EndlessScenario, TheSameSeedAndAimsPlayTheSameGame) {
  const std::string script = "mode endless 99\nuntil GAME_SHOOP_START 30\nwait 0.5\n" +
                             volleys(25, {35, 70, 105, 140, 160, 20, 88}) + "state\n";
  auto one = runGame("", script), two = runGame("", script);
  ASSERT_EQ(one.exitCode, 0) << one.output;
  ASSERT_EQ(two.exitCode, 0) << two.output;
  auto events = [](const scenario::Run& r) {
    std::vector<std::string> out;
    for (auto& e : r.of("event")) out.push_back(std::to_string(e.value("frame", 0L)) + e.dump());
    return out;
  };
  EXPECT_EQ(events(one), events(two));
  ASSERT_EQ(boards(one).size(), 1u);
  EXPECT_EQ(boards(one)[0]["turn"], 26);
  EXPECT_GT(boards(one)[0]["balls"].size(), 25u) << "a ball more every turn";
}

TEST(EndlessScenario, TheLobbyAndTheMapStartBothModes) {
  struct Case {
    const char* way;
    const char* button;
    const char* mode;
  } cases[] = {
      {"wait 2\n", "BtnEndless", "endless"},
      {"wait 2\n", "BtnDailyChallenge", "daily"},
      {"wait 2\nclick BtnLevel\nwait 1.5\n", "BtnEndless", "endless"},
      {"wait 2\nclick BtnLevel\nwait 1.5\n", "BtnDailyChallenge", "daily"},
  };
  for (const Case& c : cases) {
    auto r = runGame("", std::string(c.way) + "click " + c.button + "\nuntil GAME_SHOOP_START 30\nwait 0.5\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << c.way << c.button << r.output;
    ASSERT_EQ(boards(r).size(), 1u);
    EXPECT_EQ(boards(r)[0]["mode"], c.mode) << c.way << c.button;
    EXPECT_EQ(boards(r)[0]["turn"], 1);
  }
  // A level chosen after an endless game plays the level.
  auto r = runGame("", "mode endless 3\nuntil GAME_SHOOP_START 30\nlevel 2\nuntil GAME_SHOOP_START 30\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(boards(r)[0]["level"], 2);
  EXPECT_FALSE(boards(r)[0].contains("mode"));
}

TEST(EndlessScenario, TheTopBarsRestartStartsANewGameOfTheMode) {
  // Between turns one tap restarts: a new endless seed, a practice try of the day; there is no
  // level to preview.
  struct Case {
    const char* start;
    const char* mode;
  } cases[] = {{"mode endless 7\n", "endless"}, {"clock 2027-01-04\ndaily\n", "daily"}};
  for (const Case& c : cases) {
    auto r = runGame("", std::string(c.start) + "until GAME_SHOOP_START 30\nwait 0.5\nstate\nclick BtnLevelStart\n" +
                             "until GAME_SHOOP_START 30\nwait 0.5\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << c.mode << r.output;
    for (auto& l : r.of("log")) EXPECT_NE(l.value("level", ""), "error") << c.mode << l.dump();
    ASSERT_EQ(boards(r).size(), 2u) << c.mode;
    const auto before = boards(r)[0], after = boards(r)[1];
    EXPECT_EQ(after["mode"], c.mode);
    EXPECT_EQ(after["turn"], 1);
    if (std::string(c.mode) == "endless") EXPECT_NE(after["seed"], before["seed"]) << "a new seed";
    if (std::string(c.mode) == "daily") {
      EXPECT_EQ(after["seed"], before["seed"]) << "the day's board again";
      EXPECT_EQ(after["scored"], false) << "as practice";
    }
  }
}
