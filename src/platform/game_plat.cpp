/*
 * Carries calls to the host's activity and hands its answers to subscribers. OnCallBack decodes a
 * record and routes it by method name: login and account switch answers go through OnLoginBack,
 * actions through OnEventBack, and both end in raise(). The base class's DoAction only logs and
 * answers an empty text, while GamePlatAndroid overrides it with the real call. The channel is
 * asked from the host again at the end of Init and after a login answer.
 */
#include "platform/game_plat.h"

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/bridge_json.h"
#include "platform/credential_store.h"
#include "platform/sdk_debuger.h"
#include "platform/sdk_internal.h"
#include "platform/sdk_prefs.h"

using sdk_internal::clampInt;
using sdk_internal::intAt;

namespace {

// Throws instead of letting a null activity be dereferenced. The callers use it inside the
// function given to SafeCall, so this error takes the same path as a failing host call.
const std::shared_ptr<eng::Activity>& need(const std::shared_ptr<eng::Activity>& a) {
  if (!a) throw eng::Error("no host activity");
  return a;
}

void traceCall(const std::string& method, const eng::ActivityArgs& args) {
  eng::Trace::write("bridge-out", {{"method", method}, {"args", eng::describeArgs(args)}});
}

}  // namespace

std::string platActionName(platActionID id) {
  switch (id) {
#define BV_PLAT_ACTION_NAME(name, code) \
  case name:                            \
    return #name;
    // The list expands to one case per id, so 136 gives "action_ShowAdvert". A value not in the
    // list, such as 200, falls out of the switch and is returned as "200".
    BV_PLAT_ACTION_IDS(BV_PLAT_ACTION_NAME)
#undef BV_PLAT_ACTION_NAME
  }
  return std::to_string(static_cast<int>(id));
}

void BaseGamePlat::Init(const SDKPlatCfg& cfg) {
  _appId = cfg.appId;
  _gameId = cfg.gameId;
  _domain = cfg.domain;
  _channel = cfg.channel;
  _gameVersion = cfg.gameVersion;
  _cfg = cfg;
  DoAction(action_SetGameId, nlohmann::json{{"gameId", std::to_string(_gameId)}}.dump());
  DoAction(action_SetGameVersion, nlohmann::json{{"gameVersion", std::to_string(_gameVersion)}}.dump());
  // Replaces the channel just taken from cfg with the host's answer, even an empty one.
  UpdateChannel();
}

void BaseGamePlat::Login(bool) {}
void BaseGamePlat::SwitchAccount() {}
std::string BaseGamePlat::DoAction(platActionID id, const std::string& str) {
  Debuger::LogDebug("action = " + platActionName(id) + ",msg = " + str);
  return "";
}

void BaseGamePlat::OnCallBack(const std::string& msg) {
  std::string methodName, data;
  int code = 0;
  try {
    auto rec = bridge_json::parseObject(msg, "callback record");
    auto m = rec.find("methodName");
    // A record without a method name is ignored silently, before errorCode is required.
    if (m == rec.end() || m->is_null()) return;
    methodName = bridge_json::text(*m);
    auto ec = rec.find("errorCode");
    if (ec == rec.end()) throw eng::Error("callback record has no \"errorCode\"");
    code = bridge_json::parseInt32(bridge_json::text(*ec), "\"errorCode\"");
    data = bridge_json::textOr(rec, "data");
  } catch (const std::exception& e) {
    eng::Log::error(std::string("GameSDK dropped a callback: ") + e.what() + ": " + bridge_json::preview(msg));
    return;
  }
  if (methodName == PlatMethod::Login || methodName == PlatMethod::SwitchAccount)
    OnLoginBack(code, data);
  else if (methodName == PlatMethod::Action)
    OnEventBack(code, data);
}

// Parsing comes before raise(), so subscribers already see the new UserID(). An account switch is
// raised under the name Login as well, so subscribers cannot tell the two apart. The channel is
// refreshed last; during the callbacks Channel() still gives the previous one.
void BaseGamePlat::OnLoginBack(int code, const std::string& data) {
  if (code == 1) ParseLoginMsg(data);
  raise(PlatMethod::Login, code, data);
  UpdateChannel();
}

void BaseGamePlat::OnEventBack(int code, const std::string& data) { raise(PlatMethod::Action, code, data); }

void BaseGamePlat::UpdateChannel() {
  _channel = DoAction(actionGetChannelId, "");
  Debuger::Log("channel = " + _channel);
}

void BaseGamePlat::ParseLoginMsg(const std::string& loginMsg) {
  nlohmann::json j;
  try {
    j = bridge_json::parseObject(loginMsg, "login record");
  } catch (const std::exception&) {
    return;
  }
  auto ret = intAt(j, "ret");
  // Every ret from 0 up is accepted here, while GFW_Login takes only 1. A missing ret counts as a
  // failure and is logged as -1.
  if (ret && *ret >= 0) {
    if (auto id = intAt(j, "userId")) _userId = clampInt(*id);
    if (j.contains("username")) Prefs::SetItem("plat_username", bridge_json::text(j["username"]));
    if (j.contains("password")) {
      try {
        CredentialStore::set("plat_password", bridge_json::text(j["password"]));
      } catch (const std::exception& e) {
        // A failed credential write is only logged: thrown further, it would leave OnLoginBack
        // before the subscribers are told of the login.
        eng::Log::error(e.what());
      }
    }
  } else {
    Debuger::LogDebug("login plat faild ,ret = " + std::to_string(ret ? *ret : -1));
  }
}

// Ids count up from 1 and are not reused, so removing an old id cannot hit a newer subscriber.
int BaseGamePlat::subscribe(PlatEvent fn) {
  int id = nextEventId_++;
  gamePlatEvent[id] = std::move(fn);
  return id;
}
void BaseGamePlat::unsubscribe(int id) { gamePlatEvent.erase(id); }

void BaseGamePlat::raise(const std::string& methodName, int code, const std::string& data) {
  // Looping over a copy lets a handler subscribe or unsubscribe without breaking the iteration;
  // such changes count from the next raise.
  auto copy = gamePlatEvent;
  for (auto& [id, fn] : copy) fn(methodName, code, data);
}

// ---- GamePlatAndroid

GamePlatAndroid::GamePlatAndroid() : jo_(eng::currentActivity()) {}

void GamePlatAndroid::Login(bool) {
  eng::ActivityArgs args{_listingName, std::string(PlatMethod::CallBack), int64_t{0}};
  traceCall(PlatMethod::Login, args);
  Common::SafeCall([&] { need(jo_)->call(PlatMethod::Login, args); });
}

void GamePlatAndroid::SwitchAccount() {
  eng::ActivityArgs args{_listingName, std::string(PlatMethod::CallBack), int64_t{1}};
  traceCall(PlatMethod::SwitchAccount, args);
  Common::SafeCall([&] { need(jo_)->call(PlatMethod::SwitchAccount, args); });
}

std::string GamePlatAndroid::DoAction(platActionID id, const std::string& str) {
  eng::ActivityArgs args{_listingName, std::string(PlatMethod::CallBack), static_cast<int32_t>(id), str, int64_t{3}};
  // Traced before the call, so that a call that fails is on record too.
  traceCall(PlatMethod::Action, args);
  std::string result;
  Common::SafeCall([&] { result = need(jo_)->callString(PlatMethod::Action, args); }, [&] { result = ""; });
  return result;
}
