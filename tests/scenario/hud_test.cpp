// The play screen's tool buttons driven by taps on the real game: each tool bought or taken
// from stock, the once-per-turn tools, and a tool paid for by a watched video.
#include <gtest/gtest.h>

#include <set>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {

/// Saved progress with these coins and this tool stock.
std::function<void(const std::filesystem::path&)> saved(int coins, const std::string& tools) {
  return [=](const std::filesystem::path& dir) {
    eng::Prefs::open((dir / "prefs.sqlite").string());
    GameData::setCoin(coins);
    GameData::setToolsArray(tools);
    eng::Prefs::close();
  };
}

std::vector<std::string> toolEvents(const scenario::Run& r) {
  static const std::set<std::string> tools = {"DOWNMENUE_LIMATE20", "GAME_ADD_BALL", "DOWNMENUE_LIMATELINE",
                                              "DOWNMENUE_ELIMATEEFF2", "DOWNMENUE_ADDIRON5"};
  std::vector<std::string> out;
  for (auto& e : r.of("event"))
    if (tools.count(e["name"])) out.push_back(e["name"].get<std::string>() + e["args"].dump());
  return out;
}

std::vector<nlohmann::json> eventArgs(const scenario::Run& r, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (auto& e : r.of("event"))
    if (e["name"] == name) out.push_back(e["args"]);
  return out;
}

}  // namespace

TEST(HudScenario, EveryToolIsBoughtOrTakenFromStockByATap) {
  // Tools 4 and 6 are in stock; the other three cost 100 coins each. The second taps on 6 and 7
  // find their buttons off for the turn, the last tool 3 finds 50 coins and offers a video.
  auto r = runGame("", "level 1\nuntil GAME_SHOOP_START\n"
                       "click Tool3\nclick Tool4\nclick Tool5\nclick Tool6\nclick Tool7\n"
                       "frames 5\nclick Tool6\nclick Tool7\nframes 5\nclick Tool3\nframes 5\n",
                   saved(350, R"([{"ID":4,"num":1},{"ID":6,"num":2}])"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  EXPECT_EQ(toolEvents(r), (std::vector<std::string>{"DOWNMENUE_LIMATE20[]", "GAME_ADD_BALL[10]",
                                                      "DOWNMENUE_LIMATELINE[]", "DOWNMENUE_ELIMATEEFF2[]",
                                                      "DOWNMENUE_ADDIRON5[]"}))
      << "tools 6 and 7 act once per turn, and 50 coins buy no tool";
  EXPECT_EQ(eventArgs(r, "UPDATA_COIN"), (std::vector<nlohmann::json>{{250}, {150}, {50}}))
      << "stock first, coins only for the tools not in stock";
  std::vector<std::string> tools;
  for (auto& a : r.of("analytics"))
    if (a["record"][0] == "20004") tools.push_back(a["record"][5]);
  EXPECT_EQ(tools, (std::vector<std::string>{"1|1", "1|2", "1|6", "1|4", "1|5"}));
}

TEST(HudScenario, AWatchedVideoPaysForTheTenBalls) {
  auto r = runGame("", "level 1\nuntil GAME_SHOOP_START\nclick Tool4\nframes 20\nclick BtnYes\n"
                       "until GAME_ADD_BALL 20\nframes 5\nstate\n",
                   saved(0, ""));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(toolEvents(r), std::vector<std::string>{"GAME_ADD_BALL[10]"});
  EXPECT_GE(r.logIndex("VideoCallBack:视频播放成功"), 0);
  EXPECT_TRUE(eventArgs(r, "UPDATA_COIN").empty()) << "the video costs nothing";
}
