/*
 * Asks the adapter to log in and turns its answer into the user record handed to the callback.
 * Login stores the callback and starts the request; onPlatEvent later parses the answer through
 * ParseLoginMsg and reports success or failure.
 */
#include "platform/gfw_login.h"

#include "platform/bridge_json.h"
#include "platform/game_plat.h"
#include "platform/sdk_debuger.h"
#include "platform/sdk_internal.h"

using sdk_internal::clampInt;
using sdk_internal::intAt;
using sdk_internal::intValue;

GFW_Login::GFW_Login(BaseGamePlat& plat) : plat_(plat) {
  user = UserInfo{};
  sub_ =
      plat_.subscribe([this](const std::string& m, int code, const std::string& data) { onPlatEvent(m, code, data); });
}
GFW_Login::~GFW_Login() { plat_.unsubscribe(sub_); }

// The callback is kept after the answer, so later login events reach it too; logging in without
// one clears the previous callback.
void GFW_Login::Login(bool isGuest, LoginCallback cb) {
  callback = std::move(cb);
  plat_.Login(isGuest);
}

bool GFW_Login::ParseLoginMsg(const std::string& loginMsg) {
  nlohmann::json j;
  try {
    j = bridge_json::parseObject(loginMsg, "login record");
  } catch (const std::exception&) {
    return false;
  }
  // A record without "ret" 1 is refused before any field of `user` is touched.
  auto ret = intAt(j, "ret");
  if (!ret || *ret != 1) {
    Debuger::LogDebug("login plat faild ret = " + std::to_string(ret ? *ret : -1));
    return false;
  }
  // From here the record is merged: a field it lacks keeps its earlier value.
  if (auto v = intAt(j, "userId")) user.userId = clampInt(*v);
  if (auto v = intAt(j, "time")) user.timeExpire = *v;
  // Only "F" gives 0; every other text gives 1.
  if (j.contains("gender")) user.gender = bridge_json::text(j["gender"]) == "F" ? 0 : 1;
  if (j.contains("accountName")) user.nickName = bridge_json::text(j["accountName"]);
  if (auto v = intAt(j, "icon")) user.headIndex = clampInt(*v);
  if (j.contains("iconUrl")) user.picUrl = bridge_json::text(j["iconUrl"]);
  if (j.contains("deviceToken")) user.deviceToken = bridge_json::text(j["deviceToken"]);
  // A JSON number keeps its fraction, so 2.5 stays 2.5; other kinds go through the integer
  // conversion.
  if (auto it = j.find("platCoin"); it != j.end()) {
    if (it->is_number())
      user.platCoin = it->get<float>();
    else if (auto v = intValue(*it))
      user.platCoin = static_cast<float>(*v);
  }
  user.loginInfo = j;
  return true;
}

void GFW_Login::onPlatEvent(const std::string& methodName, int code, const std::string& data) {
  if (methodName != PlatMethod::Login) return;
  bool ok = false;
  std::string text;
  if (code != 1) {
    text = "登录失败:" + data;
  } else {
    ok = ParseLoginMsg(data);
    text = ok ? "登录成功:" + std::to_string(user.userId) : "登录失败";
  }
  Debuger::LogDebug(text);
  // Failures are reported as well, with whatever `user` held before.
  if (auto cb = callback) cb(ok, user);
}
