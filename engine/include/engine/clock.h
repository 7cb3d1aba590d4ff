#pragma once
// The calendar the game lives by. Everything that asks "what day is it" (the sign-in calendar,
// daily offers, the start stamp) reads it here, never from the system clock directly, so a
// test, the `clock YYYY-MM-DD` script command or the developer panel can pin "today" to any
// date and try a week of days in one run.
#include <ctime>
#include <string>

namespace eng {

/// A calendar date: year 1970 to 9999, month 1 to 12, day 1 to the month's last day.
struct Date {
  int year = 1970, month = 1, day = 1;
  bool operator==(const Date&) const = default;
};

class Clock {
 public:
  /// The local date and time now, as std::localtime fills it (tm_yday from 0, tm_wday 0 =
  /// Sunday). While a date is pinned it is that date at 12:00:00 local time, the same on every
  /// call, so pinned runs are deterministic.
  static std::tm localNow();
  /// Today's date (the pinned one, or the system's local date).
  static Date today();
  /// Pins "today". Throws Error naming the date when it is not a real calendar date.
  static void setToday(const Date& d);
  /// Parses "YYYY-MM-DD" (exactly that shape, a real date); throws Error with the reason.
  static Date parseDate(const std::string& text);
  /// "YYYY-MM-DD".
  static std::string format(const Date& d);
  /// Back to the system clock.
  static void useSystemClock();
  /// True while a date is pinned.
  static bool pinned();
  /// Back to the start-up state (system clock), without a log line (tests).
  static void reset();
};

}  // namespace eng
