/*
 * Turns host messages into JSON objects, texts and integers, reporting bad input as eng::Error.
 * The caller's `what` names the faulty item in each error, and preview keeps quoted input short.
 */
#include "platform/bridge_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/number.h"

namespace bridge_json {

nlohmann::json parseObject(const std::string& data, const char* what) {
  // Checked before parsing, so an oversized message costs no parsing work.
  if (data.size() > kMaxMessageBytes)
    throw eng::Error(std::string(what) + " is " + std::to_string(data.size()) + " bytes, more than the " +
                     std::to_string(kMaxMessageBytes) + " accepted");
  // With exceptions off, bad input yields a discarded value, which the next check turns into
  // eng::Error.
  nlohmann::json j = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw eng::Error(std::string(what) + " is not JSON");
  if (!j.is_object()) throw eng::Error(std::string(what) + " is not a JSON object");
  return j;
}

std::string text(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Only a missing key gives ""; a key holding null gives the text "null".
std::string textOr(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? std::string() : text(*it);
}

int parseInt32(const std::string& s, const char* what) {
  // Surrounding blanks and a leading "+" are accepted, as the host's number formatting may add them.
  if (auto n = eng::parseNumberTrimmed<int>(s)) return *n;
  throw eng::Error(std::string(what) + " \"" + preview(s) + "\" is not a decimal 32-bit integer");
}

std::string preview(const std::string& s) {
  if (s.size() <= 120) return s;
  return s.substr(0, 120) + "... (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace bridge_json
