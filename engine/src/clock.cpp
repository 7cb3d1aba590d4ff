/*
 * Gives the local date and time, either from the system or from one pinned date that stands still
 * at noon. setToday stores the pin after checking it, and localNow and today consult it on each
 * call, so a change shows at once. parseDate and format convert between dates and YYYY-MM-DD text.
 */
#include "engine/clock.h"

#include <cstdio>
#include <optional>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/process_state.h"

namespace eng {
namespace {

std::optional<Date> g_pinned;

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m indexes the table, so it must be 1 to 12; valid() tests the month before calling here.
int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

bool valid(const Date& d) {
  return d.year >= 1970 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= daysInMonth(d.year, d.month);
}

}  // namespace

std::tm Clock::localNow() {
  std::tm local{};
  if (g_pinned) {
    // tm counts years from 1900 and months from 0: 2024-03-05 is stored as 124, 2, 5.
    local.tm_year = g_pinned->year - 1900;
    local.tm_mon = g_pinned->month - 1;
    local.tm_mday = g_pinned->day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    // Noon is never skipped or doubled by a daylight-saving change, so mktime keeps the date
    // and fills in the weekday and the day of the year.
    std::mktime(&local);
    return local;
  }
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &local);
  return local;
}

Date Clock::today() {
  if (g_pinned) return *g_pinned;
  std::tm t = localNow();
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

void Clock::setToday(const Date& d) {
  // Throws before the assignment, so a rejected date leaves the earlier pin in place.
  if (!valid(d)) throw Error("clock: " + format(d) + " is not a calendar date between 1970-01-01 and 9999-12-31");
  g_pinned = d;
  Log::info("clock: today is " + format(d));
}

Date Clock::parseDate(const std::string& text) {
  Date d;
  // The length is tested first, so positions 4 and 7 exist when they are read.
  bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
  for (size_t i = 0; shaped && i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) shaped = false;
  if (!shaped) throw Error("\"" + text + "\" is not a date of the form YYYY-MM-DD");
  std::string_view t = text;
  d.year = parseNumber<int>(t.substr(0, 4)).value();  // digits only, checked above
  d.month = parseNumber<int>(t.substr(5, 2)).value();
  d.day = parseNumber<int>(t.substr(8, 2)).value();
  // The shape alone lets 2023-02-29 through; it fails here because that February has 28 days.
  if (!valid(d)) throw Error("\"" + text + "\" is not a calendar date between 1970-01-01 and 9999-12-31");
  return d;
}

std::string Clock::format(const Date& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

void Clock::useSystemClock() {
  if (g_pinned) Log::info("clock: back to the system clock");
  g_pinned.reset();
}

bool Clock::pinned() { return g_pinned.has_value(); }

void Clock::reset() { g_pinned.reset(); }

namespace {
// Initialised for its side effect: it registers the reset that drops the pin.
const bool kProcessState = ProcessState::add({"clock", ResetStage::Engine, Lifetime::Process, [] { Clock::reset(); }});
}  // namespace

}  // namespace eng
