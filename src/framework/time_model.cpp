/*
 * Turns a broken-down local time into text fields, undoing the offsets std::tm counts with;
 * currentTimeModel feeds it the game clock's present time.
 */
#include "framework/time_model.h"

#include "engine/clock.h"

namespace {
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
}

TimeModel timeModelOf(const std::tm& local) {
  TimeModel m;
  m.Year = std::to_string(local.tm_year + 1900);
  m.Month = std::to_string(local.tm_mon + 1);
  // A weekday outside 0..6 gives an empty text instead of reading past the table.
  m.DayOfWeek = (local.tm_wday >= 0 && local.tm_wday < 7) ? kWeekdays[local.tm_wday] : "";
  m.DayOfYear = std::to_string(local.tm_yday + 1);
  m.Hour = std::to_string(local.tm_hour);
  m.Minute = std::to_string(local.tm_min);
  m.Second = std::to_string(local.tm_sec);
  return m;
}

TimeModel currentTimeModel() { return timeModelOf(eng::Clock::localNow()); }
