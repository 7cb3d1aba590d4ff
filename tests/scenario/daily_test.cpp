// The sign-in calendar through the real game, opened from the lobby: the clock command walks
// through three dates, a watched desktop video signs each one in, the reward alert says what
// was granted, and a second try on the same date grants nothing.
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
const std::string kOpen = "click BtnDaily\nframes 20\nclick BtnSign\nwait 1.5\n";
const std::string kClose = "click BtnClose\nframes 20\n";
// A watched video signs in; the alert of the day's reward is closed, then the calendar.
const std::string kSignOn = kOpen + "click BtnOk\nframes 20\n" + kClose;
}  // namespace

TEST(DailyScenario, SigningInOnThreeDatesGrantsDaysOneToThreeOnce) {
  auto r = runGame("", "host video-seconds 0.5\nhost inters-ready false\nclock 2026-03-02\nwait 3\n" + kSignOn +
                           "clock 2026-03-04\n" + kSignOn + "clock 2026-03-09\n" + kSignOn +
                           // the same date again: the button is off, nothing more is granted
                           kOpen + kClose);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();

  std::vector<std::string> days, coins;
  for (auto& a : r.of("analytics"))
    if (a["record"][0] == "每日签到") days.push_back(a["record"][5]);
  for (auto& e : r.of("event"))
    if (e["name"] == "UPDATA_COIN") coins.push_back(e["args"].dump());
  EXPECT_EQ(days, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(coins, (std::vector<std::string>{"[50]", "[150]"})) << "day 1 and day 3 give coins, day 2 a tool";
  int alerts = 0;
  for (auto& s : r.of("show")) alerts += s["path"] == "Prefabs/Alerts/RewardCoinAlert";
  EXPECT_EQ(alerts, 3) << "one reward alert a sign-in";
  for (const char* line : {"clock: today is 2026-03-02", "clock: today is 2026-03-04", "clock: today is 2026-03-09"})
    EXPECT_GE(r.logIndex(line), 0) << line;
}

TEST(DailyScenario, ADateThatDoesNotExistStopsTheScriptBeforeTheFirstFrame) {
  auto r = runGame("", "frames 5\nclock 2026-02-30\n");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("script line 2"), std::string::npos) << r.output;
  EXPECT_TRUE(r.of("scene").empty()) << "nothing ran";
}

// The calendar goes by the whole date: a clock moved back day after day finds the day signed
// already and pays nothing again, and the same day of the year a year later is a new day.
TEST(DailyScenario, MovingTheClockBackNeverPaysTwiceAndANewYearIsANewDay) {
  std::string script = "host video-seconds 0.5\nhost inters-ready false\nclock 2026-03-10\nwait 3\n" + kSignOn;
  for (int day = 9; day >= 1; --day) script += "clock 2026-03-0" + std::to_string(day) + "\n" + kOpen + kClose;
  script += "clock 2027-03-10\n" + kSignOn;
  auto r = runGame("", script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> days;
  for (auto& a : r.of("analytics"))
    if (a["record"][0] == "每日签到") days.push_back(a["record"][5]);
  EXPECT_EQ(days, (std::vector<std::string>{"1", "2"})) << "ten dates, one of them a year later: two sign-ins";
  int alerts = 0;
  for (auto& s : r.of("show")) alerts += s["path"] == "Prefabs/Alerts/RewardCoinAlert";
  EXPECT_EQ(alerts, 2);
}
