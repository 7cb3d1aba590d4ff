#include "platform/game_manager_platform.h"

#include <memory>

#include "engine/error.h"
#include "framework/gdk_coroutine.h"
#include "platform/platform_hooks.h"

void GameManagerPlatform::PlayAdvert(const std::string&, const std::string&, Callback, Callback errCallback, Callback,
                                     const std::string&) {
  PlatformHooks::debugText("准备播放视频", 10);
  auto timedOut = std::make_shared<bool>(false);
  gdk_runTime::setTimeOut(
      [timedOut, errCallback] {
        *timedOut = true;
        PlatformHooks::debugText("Debug,等待超时...", 10);
        if (errCallback) errCallback();
      },
      6.0f);
}

void GameManagerPlatform::PlayAdvert(const std::string& adunitId, const std::string& sendAdType, Callback callback) {
  PlayAdvert(adunitId, sendAdType, nullptr, std::move(callback), nullptr, "");
}

void GameManagerPlatform::PlayAdvert(const std::string& adunitId, const std::string& sendAdType, Callback callback,
                                     Callback errCallback) {
  PlayAdvert(adunitId, sendAdType, std::move(callback), std::move(errCallback), nullptr, "");
}

void GameManagerPlatform::sendCustomEvent(const CustomModel& m, const std::string& value) {
  SDKSendEventManager::sendCustomEvent(m.module, m.mevent, m.step, value);
}

void GameManagerPlatform::sendCustomEvent(const CustomModel& m, const std::vector<std::string>& value) {
  if (value.empty()) throw eng::Error("sendCustomEvent " + m.module + ": the value list is empty");
  std::string text = value[0];
  for (size_t i = 1; i < value.size(); ++i) text += "|" + value[i];
  sendCustomEvent(m, text);
}
