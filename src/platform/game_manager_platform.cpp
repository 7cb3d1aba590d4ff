/*
 * Carries GameManager's advert requests and analytics events to the platform side. The shorter
 * PlayAdvert overloads end in the six-argument one, which finishes at once without adverts and
 * otherwise arms a timer. Analytics calls are handed on to SDKSendEventManager, a list of values
 * being joined into one text first.
 */
#include "platform/game_manager_platform.h"

#include <memory>

#include "engine/error.h"
#include "framework/gdk_coroutine.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_manager.h"

void GameManager::PlayAdvert(const std::string&, const std::string&, std::function<void()> callback,
                             std::function<void()> errCallback, std::function<void()>, const std::string&) {
  // Here the callback runs before PlayAdvert returns, so callers must be ready for it
  // synchronously.
  if (!SDKManager::HasAdverts()) {
    if (callback) callback();  // nothing to show: the placement is done
    return;
  }
  PlatformHooks::debugText(i18n::tr("debug.said.videoReady"), 10);
  auto timedOut = std::make_shared<bool>(false);
  // The timer holds its own copy of errCallback, which therefore outlives this call.
  gdk_runTime::setTimeOut(
      [timedOut, errCallback] {
        *timedOut = true;
        PlatformHooks::debugText(i18n::tr("debug.said.timeout"), 10);
        if (errCallback) errCallback();
      },
      6.0f);
}

void GameManager::PlayAdvert(const std::string& adunitId, const std::string& sendAdType,
                             std::function<void()> callback) {
  if (!SDKManager::HasAdverts()) {
    if (callback) callback();
    return;
  }
  // The callback goes into the errCallback position, so with adverts present it runs when the
  // six-second timer fires.
  PlayAdvert(adunitId, sendAdType, nullptr, std::move(callback), nullptr, "");
}

void GameManager::PlayAdvert(const std::string& adunitId, const std::string& sendAdType, std::function<void()> callback,
                             std::function<void()> errCallback) {
  PlayAdvert(adunitId, sendAdType, std::move(callback), std::move(errCallback), nullptr, "");
}

void GameManager::sendCustomEvent(const CustomModel& m, const std::string& value) {
  SDKSendEventManager::sendCustomEvent(m.module, m.mevent, m.step, value);
}

void GameManager::sendCustomEvent(const CustomModel& m, const std::vector<std::string>& value) {
  // The join below starts from value[0], so an empty list has to be refused first.
  if (value.empty()) throw eng::Error("sendCustomEvent " + m.module + ": the value list is empty");
  std::string text = value[0];
  // The values "3", "7" and "ok" become "3|7|ok"; a single value is sent unchanged.
  for (size_t i = 1; i < value.size(); ++i) text += "|" + value[i];
  sendCustomEvent(m, text);
}

void GameManager::startGameEvent(int level) { SDKSendEventManager::startGameEvent(level); }
void GameManager::endGameEvent(int level) { SDKSendEventManager::endGameEvent(level); }
void GameManager::unlockLevelEvent(int, float) {}
void GameManager::sendPlayGameEvent(const std::string&) {}
