// The tool stock: rewards by id, the stored "toolsArray", and the table of tool ids.
#include <gtest/gtest.h>

#include "data/game_data.h"
#include "engine/error.h"
#include "engine/prefs.h"
#include "framework/event_id.h"
#include "gameplay/gp_events.h"
#include "screens/game_scene_module.h"
#include "support/engine_fixture.h"

namespace {

// Exercises the reward and tool bookkeeping of GameSceneModule directly, without a scene or a
// panel. Gains and uses go in through the module, and the results are read back from the saved
// JSON text, the returned entries and the coin and star events. Each test begins with emptied
// preferences, because the stock lives in saved data and would otherwise carry over.
class ToolStockTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::get().deleteAll();
    // Events are stored as text with their value in one list, so a single comparison checks their
    // kind, their order and how many there were.
    subs.on<int>(EventID::UPDATA_COIN, [this](int v) { seen.push_back("coin:" + std::to_string(v)); });
    subs.on<int>(EventID::UPDATA_STAR, [this](int v) { seen.push_back("star:" + std::to_string(v)); });
  }
  void TearDown() override {
    // The handlers write into this fixture, so they are removed before the base teardown resets
    // the process.
    subs.clear();
    EngineTest::TearDown();
  }
  GameSceneModule stock;
  gp::Listeners subs;
  std::vector<std::string> seen;
};

TEST_F(ToolStockTest, GainsByRewardId) {
  GameData::setCoin(70);
  GameData::setStars(4);
  // Id 2 is coins, 1 is stars and 5 is a tool. The events carry the new totals, not the gains: 70
  // + 30 gives "coin:100" and 4 + 2 gives "star:6".
  stock.OnGainTools(2, 30);
  stock.OnGainTools(1, 2);
  stock.OnGainTools(5, 3);
  EXPECT_EQ(GameData::coin(), 100);
  EXPECT_EQ(GameData::stars(), 6);
  EXPECT_EQ(seen, (std::vector<std::string>{"coin:100", "star:6"})) << "the HUD counters follow these";
  EXPECT_EQ(GameData::toolsArray(), R"([{"ID":5,"num":3}])") << "stars and coins never enter the tool stock";
}

TEST_F(ToolStockTest, StockKeepsOrderAndAddsSignedAmounts) {
  EXPECT_FALSE(stock.getToolsNum(3)) << "no stock at all";
  stock.OnGainTools(ToolsData{7, 1});
  stock.OnGainTools(3, 2);
  stock.OnGainTools(ToolsData{7, 4});
  stock.OnUseTool(3);
  stock.OnUseTool(9);  // an id outside the table is still a stock, never a negative one
  EXPECT_EQ(GameData::toolsArray(), R"([{"ID":7,"num":5},{"ID":3,"num":1},{"ID":9,"num":0}])");
  ASSERT_TRUE(stock.getToolsNum(7));
  EXPECT_EQ(stock.getToolsNum(7)->num, 5);
  EXPECT_FALSE(stock.getToolsNum(4)) << "a tool never gained has no entry";
  GameData::setToolsArray("");
  EXPECT_FALSE(stock.getToolsNum(7)) << "an empty string is an empty stock";
}

TEST_F(ToolStockTest, CorruptStockIsReportedOnceKeepsWhatCanBeReadAndIsRewrittenWhole) {
  // Cut short after its first entry, as a crash in the middle of a write would leave it.
  GameData::setToolsArray(R"([{"ID":3,"num":2},)");
  ASSERT_TRUE(stock.getToolsNum(3));
  EXPECT_EQ(stock.getToolsNum(3)->num, 2) << "the whole entry before the cut is kept";
  // The gain is added to the recovered entry, 2 + 1 = 3, and writing it back closes the list, so
  // later reads find valid JSON.
  stock.OnGainTools(3, 1);
  EXPECT_EQ(GameData::toolsArray(), R"([{"ID":3,"num":3}])");
  // The damaged text was read several times before it was rewritten, yet it is reported only once.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("toolsArray"), std::string::npos) << errors[0];
}

TEST_F(ToolStockTest, DescriptionsComeFromTheConfiguration) {
  // Descriptions are looked up by id in this list, so tool 4, which is absent from it, has no
  // description although it is a valid reward id.
  GameData::gameConfig.daojulist = {{3, "闪", "Flash"}, {5, "消除", "Eliminate"}};
  ASSERT_TRUE(stock.getToolsDes(5));
  EXPECT_EQ(stock.getToolsDes(5)->enDes, "Eliminate");
  EXPECT_FALSE(stock.getToolsDes(4));
}

TEST_F(ToolStockTest, RewardTable) {
  struct {
    int id;
    const char* icon;
    const std::string& event;
    const std::string& analytics;
    bool once;
  } cases[] = {
      {3, "UI/Game/dj_2", gp::ev::DOWNMENUE_LIMATE20, ToolsID::TOOL_ELIMATE3ONE, false},
      {4, "UI/Game/dj_1", gp::ev::GAME_ADD_BALL, ToolsID::TOOL_ADDBALL, false},
      {5, "UI/Game/dj_5", gp::ev::DOWNMENUE_LIMATELINE, ToolsID::TOOL_ELIMATEONELINE, false},
      {6, "UI/Game/dj_3", gp::ev::DOWNMENUE_ELIMATEEFF2, ToolsID::TOOL_EFFECT2, true},
      {7, "UI/Game/dj_4", gp::ev::DOWNMENUE_ADDIRON5, ToolsID::TOOL_ADDIRON, true},
  };
  for (const auto& c : cases) {
    RewardInfo r = rewards::info(c.id);
    EXPECT_EQ(r.icon, c.icon) << c.id;
    EXPECT_EQ(r.boardEvent, c.event) << c.id;
    EXPECT_EQ(r.analyticsId, c.analytics) << c.id;
    EXPECT_EQ(r.oncePerTurn, c.once) << c.id;
  }
  EXPECT_EQ(rewards::icon(2), "UI/Common/common_zs_big");
  for (int id : {0, 1, 8, 9}) EXPECT_EQ(rewards::icon(id), "") << id << " keeps the image's own sprite";
  EXPECT_EQ(ToolsID::TOOL_ELIMATE3LINE, "0");
  EXPECT_EQ(ToolsID::TOOL_ADDLINE, "3");
}

}  // namespace
