#pragma once
// Shared by the SDK channel's files: the readers of the host's JSON records.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace sdk_internal {

/// A JSON value as a whole number: a number, or a text holding a decimal number.
std::optional<int64_t> intValue(const nlohmann::json& v);
std::optional<int64_t> intAt(const nlohmann::json& obj, const char* key);
int clampInt(int64_t v);

}  // namespace sdk_internal
