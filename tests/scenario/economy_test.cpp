// Coins come from play: a player who wins levels 1 to 20 in order with the committed winning
// lines can afford a tool and a revive from that alone, and replaying level 1 over and over
// earns no more than its first win and one day's replay coins (120 coins in an hour).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/scenario_support.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string replayOf(int level) {
  return readFile(std::string(BV_TEST_DIR) + "/levels/replays/Level_" + std::to_string(level) + "_replay.txt");
}

nlohmann::json economyTable() {
  return nlohmann::json::parse(
      readFile(std::string(BV_TEST_DIR) + "/../assets/StreamingAssets/Jsons/economy.json"))["EconomyModel"];
}

/// The coin balance after the run: the last UPDATA_COIN it sent, or `before` when none.
int balanceAfter(const scenario::Run& r, int before) {
  int coins = before;
  for (auto& e : r.of("event"))
    if (e["name"] == "UPDATA_COIN") coins = e["args"][0];
  return coins;
}

/// A replay's turns as script lines that wait for each turn to start before they aim, so the
/// same level can be played again and again in one run.
std::string turnsOf(const std::string& replay) {
  std::istringstream in(replay);
  std::string line, out, turn;
  while (std::getline(in, line)) {
    if (line.rfind("down ", 0) == 0) turn = "until GAME_SHOOP_START 60\n" + line + "\n";
    if (line.rfind("move ", 0) == 0) turn += line + "\nframes 2\n";
    if (line.rfind("up ", 0) == 0) out += turn + line + "\n";
  }
  return out;
}

}  // namespace

TEST(EconomyScenario, TwentyLevelsWonInOrderPayForAToolAndARevive) {
  const auto table = economyTable();
  int dearestTool = 0;
  for (auto& t : table["toolPrices"]) dearestTool = std::max(dearestTool, t["price"].get<int>());
  const int firstRevive = table["revivePrices"][0];

  auto data = scenario::tempDir("economy");
  int coins = 0;
  for (int level = 1; level <= 20; ++level) {
    auto r = scenario::runGameIn(data, "", replayOf(level) + "frames 30\n");
    ASSERT_EQ(r.exitCode, 0) << "level " << level << "\n" << r.output;
    const int after = balanceAfter(r, coins);
    EXPECT_GT(after, coins) << "the first win of level " << level << " pays";
    coins = after;
  }
  EXPECT_GE(coins, dearestTool + firstRevive) << "coins after twenty levels: " << coins;
  std::filesystem::remove_all(data);
}

TEST(EconomyScenario, ReplayingLevelOneEarnsItsFirstWinAndOneDaysReplayCoinsAtMost) {
  const auto table = economyTable();
  const int firstWin = table["firstWinCoins"][3].get<int>() + table["firstThreeStarBonus"].get<int>();
  const int bound = firstWin + table["replayCoinsPerDay"].get<int>();

  // Level 1 won again and again for more than an hour of game time, on one calendar day.
  constexpr int kWins = 100;
  const std::string turns = turnsOf(replayOf(1));
  std::string script = "clock 2027-01-04\n";
  for (int i = 0; i < kWins; ++i) script += "level 1\n" + turns + "until GAME_WIN 60\nframes 30\n";
  auto r = scenario::runGame("", script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int wins = 0;
  for (auto& e : r.of("event")) wins += e["name"] == "GAME_WIN";
  EXPECT_EQ(wins, kWins) << "every replay of the committed line wins";
  ASSERT_FALSE(r.trace.empty());
  EXPECT_GE(r.trace.back()["frame"].get<int>(), 60 * 3600) << "an hour of game time";
  EXPECT_EQ(balanceAfter(r, 0), bound) << "the first win with three stars, then the day's replay coins";
}
