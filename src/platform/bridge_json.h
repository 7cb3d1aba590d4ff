#pragma once
// Reading the host's JSON messages, which are untrusted: size limit, value texts, decimal ints.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace bridge_json {

/// Longest message the bridge accepts; anything longer is dropped unread.
inline constexpr size_t kMaxMessageBytes = 64 * 1024;

/// Parses `data` as a JSON object. Raises eng::Error naming the fault when it is too long,
/// not JSON, or not an object.
nlohmann::json parseObject(const std::string& data, const char* what);

/// The text of a value: a string as it is, anything else as its compact JSON text.
std::string text(const nlohmann::json& v);

/// The value under `key` as text; "" when the key is missing.
std::string textOr(const nlohmann::json& obj, const char* key);

/// A whole decimal 32-bit integer ("-12", "+7", " 7 "); raises eng::Error naming `what` for
/// anything else ("7x", "7.5", "", "99999999999").
int parseInt32(const std::string& s, const char* what);

/// A message shortened for a log line.
std::string preview(const std::string& s);

}  // namespace bridge_json
