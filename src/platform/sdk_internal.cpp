/*
 * Reads whole numbers from JSON values that may be integers, floats or decimal text, with nullopt
 * when there is none, and narrows them to int.
 */
#include "platform/sdk_internal.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/number.h"

namespace sdk_internal {

std::optional<int64_t> intValue(const nlohmann::json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The bounds lie just inside the int64_t range, because casting a double beyond it is
    // undefined; NaN fails both tests. The cast drops the fraction: 3.9 gives 3.
    if (d >= -9.2e18 && d <= 9.2e18) return static_cast<int64_t>(d);
    return std::nullopt;
  }
  if (v.is_string()) {
    if (auto n = eng::parseNumber<int64_t>(v.get_ref<const std::string&>())) return *n;
  }
  return std::nullopt;
}

std::optional<int64_t> intAt(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  return intValue(*it);
}

int clampInt(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

}  // namespace sdk_internal
