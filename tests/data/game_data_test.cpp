#include "data/game_data.h"

#include <gtest/gtest.h>

#include "data/game_manager.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/prefs.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "support/engine_fixture.h"

namespace {
class GameDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::get().deleteAll();
    GameData::resetForTests();
  }
};
}  // namespace

TEST_F(GameDataTest, FreshStoreDefaultsAndReadingWritesNothing) {
  EXPECT_EQ(GameData::index(), 1);
  EXPECT_EQ(GameData::coin(), 0);
  EXPECT_EQ(GameData::stars(), 0);
  EXPECT_EQ(GameData::useBallIndex(), 0);
  EXPECT_EQ(GameData::levelNote(), "");
  EXPECT_FALSE(GameData::closeAD());
  EXPECT_TRUE(GameData::toolsList().empty());
  EXPECT_TRUE(GameGuideData::guideEndList().empty());
  EXPECT_FALSE(GameManager::GetSignDays().has_value()) << "nothing, not an empty list";
  for (const char* key : {"index", "coin", "stars", "curLight", "useBallIndex", "levelNote", "pifuballs", "toolsArray",
                          "dailyRecod", "dayLookAd", "closeAD", "guideEndList"})
    EXPECT_FALSE(eng::Prefs::get().hasKey(key)) << key;
}

TEST_F(GameDataTest, CoinsAndStarsBroadcastTheNewTotals) {
  GameData::setCoin(100);
  GameManager::addCoin(-30);  // nobody listens: the broadcast is dropped quietly
  EXPECT_EQ(GameData::coin(), 70);
  std::vector<int> seen;
  Callback<int> h(this, "coins", [&](const int& v) { seen.push_back(v); });
  gdk_center::Instance().AddEventListener(EventID::UPDATA_COIN, h);
  GameManager::addCoin(5);
  GameManager::addStar(3);
  EXPECT_EQ(seen, (std::vector<int>{75}));
  EXPECT_EQ(GameData::stars(), 3);
  gdk_center::Instance().RemoveEventListener(EventID::UPDATA_COIN, h);
}

TEST_F(GameDataTest, SelectIndexNeverLowersProgress) {
  GameData::setIndex(8);
  GameData::setSelectIndex(5);
  EXPECT_EQ(GameData::index(), 8);
  EXPECT_EQ(GameData::selectIndex(), 5);
  GameData::setSelectIndex(9);
  EXPECT_EQ(GameData::index(), 9);
}

TEST_F(GameDataTest, CompactJsonTextsOfTheLists) {
  GameData::setLevelStars(1, 3);
  EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":3}]");
  GameData::setLevelStars(2, 1);
  GameData::setLevelStars(1, 2);
  EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":2},{\"index\":2,\"stars\":1}]");
  GameData::addTool(3, 2);
  GameData::addTool(5, 1);
  GameData::addTool(3, 1);
  EXPECT_EQ(GameData::toolsArray(), "[{\"ID\":3,\"num\":3},{\"ID\":5,\"num\":1}]");
  GameData::addPifuBall(2);
  GameData::addPifuBall(5);
  GameData::addPifuBall(2);
  EXPECT_EQ(GameData::pifuballs(), "[2,5,2]") << "appended even when listed";
  EXPECT_TRUE(GameData::ownsSkin(0));
  EXPECT_TRUE(GameData::ownsSkin(5));
  EXPECT_FALSE(GameData::ownsSkin(4));
  GameManager::OnSignDay(1);
  GameManager::OnSignDay(1);
  auto days = GameManager::GetSignDays();
  ASSERT_TRUE(days.has_value());
  ASSERT_EQ(days->size(), 2u) << "the same day twice is stored twice";
  EXPECT_EQ((*days)[0], (*days)[1]);
  EXPECT_EQ(GameData::dailyRecod(), "[" + std::to_string((*days)[0]) + "," + std::to_string((*days)[0]) + "]");
}

TEST_F(GameDataTest, SignDaysAreTheDayOfTheYearOfTheGamesCalendar) {
  for (auto [date, yday] :
       {std::pair{eng::Date{2026, 2, 14}, 45}, {eng::Date{2024, 12, 31}, 366}, {eng::Date{2027, 1, 1}, 1}}) {
    eng::Clock::setToday(date);
    GameManager::OnSignDay(7);  // the argument is not what is stored
  }
  EXPECT_EQ(GameData::dailyRecod(), "[45,366,1]");
}

TEST_F(GameDataTest, GuideEndListText) {
  GameGuideData::setGuideEndList({3, 5});
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "3,5,");
  EXPECT_EQ(GameGuideData::guideEndList(), (std::vector<int>{3, 5}));
  eng::Prefs::get().setString("guideEndList", "2,,7,");
  EXPECT_EQ(GameGuideData::guideEndList(), (std::vector<int>{2, 7})) << "empty pieces are skipped";
  GameGuideData::setGuideEndList({});
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "");
  eng::Prefs::get().setString("guideEndList", "4,x,");
  EXPECT_THROW(GameGuideData::guideEndList(), eng::Error);
}

TEST_F(GameDataTest, StoredTextThatIsNotTheExpectedJsonRaisesAClearError) {
  struct Case {
    const char* key;
    const char* text;
    std::function<void()> read;
  } cases[] = {
      {"levelNote", "[{\"index\":1,", [] { GameData::levelNoteList(); }},
      {"levelNote", "{\"index\":1}", [] { GameData::levelNoteList(); }},
      {"toolsArray", "[{\"ID\":\"three\",\"num\":1}]", [] { GameData::toolsList(); }},
      {"pifuballs", "[1,\"a\"]", [] { GameData::pifuballsList(); }},
      {"dailyRecod", "nope", [] { GameData::dailyRecodList(); }},
  };
  for (auto& c : cases) {
    eng::Prefs::get().setString(c.key, c.text);
    try {
      c.read();
      ADD_FAILURE() << c.key << " accepted " << c.text;
    } catch (const eng::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
    EXPECT_EQ(eng::Prefs::get().getString(c.key), c.text) << "the stored text is left as it was";
  }
}
