// The developer tools through the real game: --debug gives the lobby its DEBUG button, the
// panel's "加金币" reaches the lobby's coin total, and the run writes its file log.
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

using scenario::runGame;

TEST(DebugScenario, WithDebugThePanelGrantsCoinsThatTheLobbyShows) {
  auto r =
      runGame("--debug", "frames 90\nclick BtnDebug\nframes 20\nclick 加金币\nframes 5\nclick BtnClose\nframes 30\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  bool shown = false, hidden = false;
  for (auto& s : r.of("show")) shown |= s["path"] == "Prefabs/Debugs/GameDebugLayer" && s["layer"] == "debugLayer";
  for (auto& h : r.of("hide")) hidden |= h["path"] == "Prefabs/Debugs/GameDebugLayer";
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
  std::vector<nlohmann::json> coins;
  for (auto& e : r.of("event"))
    if (e["name"] == "UPDATA_COIN") coins.push_back(e["args"]);
  EXPECT_EQ(coins, std::vector<nlohmann::json>{nlohmann::json::array({1000})});
  // The file log names itself first: <data>/log/yyyyMMddHHmmss.txt.
  bool fileLog = false;
  for (auto& l : r.of("log")) {
    std::string t = l.value("text", "");
    fileLog |= t.find("/log/") != std::string::npos && t.size() > 18 && t.substr(t.size() - 4) == ".txt";
  }
  EXPECT_TRUE(fileLog) << r.output;
}

TEST(DebugScenario, TheShippedGameHasNoDebugButton) {
  auto r = runGame("", "frames 90\nclick BtnDebug\n");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("BtnDebug"), std::string::npos) << r.output;
}
