#include "framework/gdk_string_plus.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

#include "engine/error.h"
#include "engine/log.h"

std::function<void(const std::string&)> Util::errorLog = [](const std::string& t) { eng::Log::error(t); };

namespace {

std::string trimmed(const std::string& s) {
  const char* blanks = " \t\r\n\f\v";
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

// A decimal integer in [lo, hi]: optional sign, then digits only.
bool parseInteger(const std::string& s, long long lo, long long hi, long long& out) {
  std::string t = trimmed(s);
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE || v < lo || v > hi) return false;
  out = v;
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
  if (s.empty()) return 0;
  long long v = 0;
  if (parseInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) return int(v);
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
  static const std::regex decimal(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
  std::string t = trimmed(s);
  if (!std::regex_match(t, decimal)) throw eng::Error("string2float error str = " + s);
  errno = 0;
  float v = std::strtof(t.c_str(), nullptr);
  if (errno == ERANGE && std::abs(v) > 1) throw eng::Error("string2float error str = " + s);
  return v;
}
