/*
 * Pins the clock to chosen days and reads them back, checks which date texts are refused, and
 * checks the way back to the system clock. The pin is state behind Clock's static calls, so each
 * test sets its own day before it reads one. The script test drives the same pin from text, one
 * command at a time over several frames.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/script.h"
#include "support/engine_fixture.h"

using namespace eng;
using ClockTest = EngineTest;

TEST_F(ClockTest, PinnedDatesFillWeekdayAndDayOfYear) {
  struct Case {
    const char* date;
    int wday, yday;  // as std::localtime fills them: Sunday 0, 1 January 0
  } cases[] = {
      {"2026-01-01", 4, 0},    // a Thursday
      {"2026-03-01", 0, 59},   // a Sunday, after a 28-day February
      {"2024-03-01", 5, 60},   // leap year: one day later in the year
      {"2024-12-31", 2, 365},  // the 366th day
      {"2027-06-15", 2, 165},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.date);
    Date d = Clock::parseDate(c.date);
    Clock::setToday(d);
    std::tm t = Clock::localNow();
    // std::tm counts years from 1900 and months from 0, while Date holds both as written.
    EXPECT_EQ(t.tm_year + 1900, d.year);
    EXPECT_EQ(t.tm_mon + 1, d.month);
    EXPECT_EQ(t.tm_mday, d.day);
    EXPECT_EQ(t.tm_wday, c.wday);
    EXPECT_EQ(t.tm_yday, c.yday);
    EXPECT_EQ(t.tm_hour, 12);
    EXPECT_EQ(Clock::today(), d);
    EXPECT_EQ(Clock::format(Clock::today()), c.date);
  }
}

TEST_F(ClockTest, BadDatesAreRefusedAndKeepThePinnedDay) {
  Clock::setToday({2026, 5, 4});
  // 2026 is no leap year, so 29 February fails. 1969-12-31 is a real day and is refused all the
  // same. The others break the strict form: two-digit months and days, dashes, nothing before or
  // after.
  for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "1969-12-31", "2026-4-01",
                          "2026/04/01", "2026-04-01x", " 2026-04-01", "-026-04-01", "today", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Clock::parseDate(bad), Error);
  }
  EXPECT_THROW(Clock::setToday({2025, 2, 29}), Error);
  EXPECT_EQ(Clock::today(), (Date{2026, 5, 4})) << "a refused date leaves the pinned one";
  // 2000 divides by 400, so it keeps its leap day although it is a century year.
  EXPECT_EQ(Clock::parseDate("2000-02-29"), (Date{2000, 2, 29}));
}

TEST_F(ClockTest, SystemClockAgainAfterUnpinning) {
  auto systemDate = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  };
  Clock::setToday({1999, 1, 1});
  ASSERT_TRUE(Clock::pinned());
  Clock::useSystemClock();
  EXPECT_FALSE(Clock::pinned());
  Date before = systemDate();
  Date got = Clock::today();
  Date after = systemDate();  // a run that crosses midnight sees one of the two
  EXPECT_TRUE(got == before || got == after) << Clock::format(got);
}

TEST_F(ClockTest, ScriptCommandPinsAndUnpinsAndRejectsBadDates) {
  World::get().registerScene("S", [](Node&) {});
  World::get().startUp();
  Script::loadText("clock 2026-07-04\nframes 1\nclock system\n");
  // The "frames 1" line holds the script back, so the pin is still in place when this frame ends;
  // "clock system" takes effect in the frames after it.
  frames(1);
  EXPECT_EQ(Clock::today(), (Date{2026, 7, 4}));
  frames(3);
  EXPECT_FALSE(Clock::pinned());

  for (const char* text : {"clock 2026-02-30\n", "clock\n", "clock 2026-01-01 2026-01-02\n"}) {
    SCOPED_TRACE(text);
    // The bad command is reported by loadText itself, before a frame runs, and the error names the
    // line of the script.
    try {
      Script::loadText(text);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("script line 1"), std::string::npos) << e.what();
    }
  }
}
