/*
 * Turns text into numbers. Both integer readers share one range-checked parser and report
 * malformed text through a callback, which is a warning log by default and Util::errorLog for
 * Util; the float reader raises an error instead.
 */
#include "framework/gdk_string_plus.h"

#include <cmath>
#include <limits>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/number.h"

std::function<void(const std::string&)> Util::errorLog = [](const std::string& t) { eng::Log::error(t); };

namespace {

// A decimal integer in [lo, hi]: optional sign, then digits only.
bool parseInteger(const std::string& s, long long lo, long long hi, long long& out) {
  // The text is read as a 64-bit number before the limits are applied, so "2147483648" parses but
  // is refused for int. On failure out is left untouched.
  auto v = eng::parseNumberTrimmed<long long>(s);
  if (!v || *v < lo || *v > hi) return false;
  out = *v;
  return true;
}

}  // namespace

int gdk_stringPlus::string2int(const std::string& s) {
  return string2int(s, [](const std::string& t) { eng::Log::warning(t); });
}

long long gdk_stringPlus::string2long(const std::string& s) {
  return string2long(s, [](const std::string& t) { eng::Log::warning(t); });
}

int gdk_stringPlus::string2int(const std::string& s, const std::function<void(const std::string&)>& errorLog) {
  // Empty text returns before parsing, so a blank field gives 0 without a report.
  if (s.empty()) return 0;
  long long v = 0;
  if (parseInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) return int(v);
  // The callback may be empty; the malformed text then gives 0 silently.
  if (errorLog) errorLog("string2int error str = " + s);
  return 0;
}

long long gdk_stringPlus::string2long(const std::string& s, const std::function<void(const std::string&)>& errorLog) {
  if (s.empty()) return 0;
  long long v = 0;
  if (parseInteger(s, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v)) return v;
  if (errorLog) errorLog("string2long error str = " + s);
  return 0;
}

float gdk_stringPlus::string2float(const std::string& s) {
  if (s.empty()) return 0;
  if (auto v = eng::parseNumberTrimmed<float>(s)) return *v;
  throw eng::Error("string2float error str = " + s);
}
