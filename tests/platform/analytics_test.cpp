/*
 * Sets the level and star fields, calls the analytics senders and compares what records() hands
 * back, column by column. The levelInfo() senders build their values from those fields, while a
 * direct GameManager::sendCustomEvent call brings its own list; both paths write to the same list.
 * A record is six strings, and the last one joins the values with a bar.
 */
#include <gtest/gtest.h>

#include "engine/error.h"
#include "platform/game_manager_platform.h"
#include "platform/platform_fixture.h"

namespace {
class AnalyticsTest : public PlatformTest {
 protected:
  // Every record written so far, oldest first.
  static std::vector<std::vector<std::string>> records() { return analyticsRecords(); }
  using Rec = std::vector<std::string>;
};
}  // namespace

TEST_F(AnalyticsTest, SendersBuildTheirValuesFromTheLevelAndTheStars) {
  level = 7;
  levelInfo().sendUseToolCustomEvent("2");
  level = 12;
  stars = 2;
  levelInfo().sendFailCustomEvent();
  GameManager::sendCustomEvent(CustomEventID::DAYLY_SIGN, std::vector<std::string>{"7"});
  // Level 7 with tool "2" gives "7|2", and level 12 with 2 stars gives "12|2"; the fields are read
  // at the moment of sending, so changing level between calls is enough.
  EXPECT_EQ(records(), (std::vector<Rec>{{"20004", "道具ID", "0", "0", "null", "7|2"},
                                         {"20002", "关卡星级", "0", "0", "null", "12|2"},
                                         {"每日签到", "日期及连续天数", "0", "0", "null", "7"}}));
}

TEST_F(AnalyticsTest, FirstPassFollowsThePassAndRestartCountsALevelStart) {
  level = 15;
  stars = 3;
  levelInfo().sendPassCustomEvent();
  levelInfo().sendFirstPassCustomEvent();
  levelInfo().sendPauseCustomEvent();
  levelInfo().sendCustomEvent();
  auto r = records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], (Rec{"20001", "关卡星级", "0", "0", "null", "15|3"}));
  EXPECT_EQ(r[1], (Rec{"20005", "关卡星级", "0", "0", "null", "15|3"}));
  EXPECT_EQ(r[2][0], "20003");
  EXPECT_EQ(r[3], (Rec{"20000", "关卡星级", "0", "0", "null", "15"}));
  EXPECT_EQ(gate().enterLevelTimes, 1);
  EXPECT_EQ(SDKSendEventManager::lastRecord(), r[3]);
}

TEST_F(AnalyticsTest, TheLevelStopwatchRunsFromEntryToTheEnd) {
  auto& sw = SDKSendEventManager::startTime();
  // The stopwatch is shared state reached through a static call, so it is stopped first to make
  // the later IsRunning() check depend on this test alone.
  sw.Stop();
  levelInfo().sendCustomEvent();
  EXPECT_TRUE(sw.IsRunning());
  double before = sw.ElapsedSeconds();
  levelInfo().sendCustomEvent();  // a start while it runs changes nothing
  EXPECT_TRUE(sw.IsRunning());
  levelInfo().sendFailCustomEvent();
  EXPECT_FALSE(sw.IsRunning());
  double stopped = sw.ElapsedSeconds();
  EXPECT_GE(stopped, before);
  EXPECT_EQ(sw.ElapsedSeconds(), stopped);
}

TEST_F(AnalyticsTest, AnEmptyValueListBuildsNoRecord) {
  EXPECT_THROW(GameManager::sendCustomEvent(CustomEventID::DAYLY_SIGN, std::vector<std::string>{}), eng::Error);
  GameManager::sendCustomEvent(CustomEventID::PAUSE_GAME, std::vector<std::string>{"3", "a|b"});
  // The refused empty list left nothing behind, and a bar inside a value is kept as it is: "3" and
  // "a|b" become "3|a|b".
  EXPECT_EQ(records(), (std::vector<Rec>{{"20003", "关卡星级", "0", "0", "null", "3|a|b"}}));
}
