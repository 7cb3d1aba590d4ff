#pragma once
// A local date and time as seven decimal texts, the way the game stores its start stamp.
#include <ctime>
#include <string>

#include "framework/json_record.h"

/// One local date and time. Numbers are decimal text without leading zeros ("2026", "3", "7");
/// DayOfWeek is the English weekday name ("Monday"); DayOfYear counts from 1 (1 January).
struct TimeModel {
  std::string Year;
  std::string Month;
  std::string DayOfWeek;
  std::string DayOfYear;
  std::string Hour;
  std::string Minute;
  std::string Second;

  bool operator==(const TimeModel&) const = default;
};
JSON_RECORD(TimeModel, Year, Month, DayOfWeek, DayOfYear, Hour, Minute, Second)

/// The TimeModel of a broken-down local time (fields as std::localtime fills them).
TimeModel timeModelOf(const std::tm& local);

/// The current local date and time, by the game's calendar (eng::Clock: pinned or the system's).
TimeModel currentTimeModel();
