#include "engine/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// A floating-point text out of range for its type: true when it is out of range by being
// nearer zero than the type's smallest value.
bool tooSmall(const char* b, const char* e) {
  long double wide = 0;
  auto r = std::from_chars(b, e, wide, std::chars_format::general);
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
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(b, e, out, std::chars_format::general);
  } else {
    r = std::from_chars(b, e, out, 10);
  }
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

double shortestDouble(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return parseNumber<double>(std::string_view(buf, static_cast<size_t>(r.ptr - buf))).value_or(static_cast<double>(v));
}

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
