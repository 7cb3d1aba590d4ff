#pragma once
// Shared by the SDK channel's files: its process-wide objects and the readers of the host's
// JSON records.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/node.h"
#include "platform/game_plat.h"
#include "platform/sdk_modules.h"
#include "platform/sdk_prefs.h"

namespace sdk_internal {

struct SdkState {
  std::unique_ptr<BaseGamePlat> plat;
  std::unique_ptr<SDKModuleManager> modules;
  bool ran = false;
  eng::NodeRef node;
  Prefs::Hook prefsHook;
};
/// The channel's objects; never destroyed: the App component and the modules may go away
/// during static destruction.
SdkState& sdk();

/// A JSON value as a whole number: a number, or a text holding a decimal number.
std::optional<int64_t> intValue(const nlohmann::json& v);
std::optional<int64_t> intAt(const nlohmann::json& obj, const char* key);
int clampInt(int64_t v);

}  // namespace sdk_internal
