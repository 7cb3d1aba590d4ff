#include "engine/number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace eng {

std::string_view trimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  size_t a = text.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  size_t b = text.find_last_not_of(blanks);
  return text.substr(a, b - a + 1);
}

namespace {

#if defined(__EMSCRIPTEN__) || defined(BV_NUMBER_BY_STRTOD)
// The browser build's standard library has no floating-point from_chars or to_chars: the same
// grammar is checked here (an optional "-", digits with at most one ".", at least one digit, an
// optional exponent) and the value comes from strtod, whose C locale is the browser's only one.
template <class T>
std::from_chars_result floatFromChars(const char* b, const char* e, T& out) {
  const char* p = b;
  if (p < e && *p == '-') ++p;
  int digits = 0;
  while (p < e && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < e && *p == '.') {
    ++p;
    while (p < e && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (!digits) return {b, std::errc::invalid_argument};
  if (p < e && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < e && (*q == '+' || *q == '-')) ++q;
    if (q < e && *q >= '0' && *q <= '9') {
      while (q < e && *q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  const std::string text(b, p);
  errno = 0;
  char* end = nullptr;
  T v;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(text.c_str(), &end);
  else if constexpr (std::is_same_v<T, double>)
    v = std::strtod(text.c_str(), &end);
  else
    v = std::strtold(text.c_str(), &end);
  if (errno == ERANGE) return {p, std::errc::result_out_of_range};
  out = v;
  return {p, std::errc()};
}
template <class T>
std::from_chars_result fromChars(const char* b, const char* e, T& out) {
  if constexpr (std::is_floating_point_v<T>)
    return floatFromChars(b, e, out);
  else
    return std::from_chars(b, e, out, 10);
}
// The shortest "%g" text that reads back as `v`.
std::string shortestText(float v) {
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}
#else
template <class T>
std::from_chars_result fromChars(const char* b, const char* e, T& out) {
  if constexpr (std::is_floating_point_v<T>)
    return std::from_chars(b, e, out, std::chars_format::general);
  else
    return std::from_chars(b, e, out, 10);
}
std::string shortestText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, static_cast<size_t>(r.ptr - buf));
}
#endif

// A floating-point text out of range for its type: true when it is out of range by being
// nearer zero than the type's smallest value.
bool tooSmall(const char* b, const char* e) {
  long double wide = 0;
  auto r = fromChars(b, e, wide);
  if (r.ec == std::errc() && r.ptr == e) return std::fabs(wide) < 1;
  // Beyond even long double: the sign of the exponent tells.
  for (const char* p = b; p + 1 < e; ++p)
    if (*p == 'e' || *p == 'E') return p[1] == '-';
  return false;
}

}  // namespace

template <class T>
std::optional<T> parseNumber(std::string_view text) {
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars takes no "+"; a "+" followed by another sign stays an error.
  if (b < e && *b == '+' && e - b > 1 && b[1] != '-' && b[1] != '+') ++b;
  if (b == e) return std::nullopt;
  T out{};
  std::from_chars_result r = fromChars(b, e, out);
  if (r.ptr != e) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // Too small for T reads as zero (as strtod has it); too large is no number.
    if (r.ec == std::errc::result_out_of_range)
      return tooSmall(b, e) ? std::optional<T>(T(*b == '-' ? -0.0 : 0.0)) : std::nullopt;
    if (r.ec != std::errc() || !std::isfinite(out)) return std::nullopt;
  } else {
    if (r.ec != std::errc()) return std::nullopt;
  }
  return out;
}

template <class T>
std::optional<T> parseNumberTrimmed(std::string_view text) {
  return parseNumber<T>(trimBlanks(text));
}

double shortestDouble(float v) { return parseNumber<double>(shortestText(v)).value_or(static_cast<double>(v)); }

#define ENG_NUMBER_TYPE(T)                                         \
  template std::optional<T> parseNumber<T>(std::string_view text); \
  template std::optional<T> parseNumberTrimmed<T>(std::string_view text);
ENG_NUMBER_TYPE(int)
ENG_NUMBER_TYPE(unsigned)
ENG_NUMBER_TYPE(long)
ENG_NUMBER_TYPE(long long)
ENG_NUMBER_TYPE(unsigned long)
ENG_NUMBER_TYPE(unsigned long long)
ENG_NUMBER_TYPE(float)
ENG_NUMBER_TYPE(double)
#undef ENG_NUMBER_TYPE

}  // namespace eng
