#pragma once
// The game manager's placement-advert entry, its advert tuning constants and its analytics
// forwards. GameManager (the game's static facade) offers these same operations.
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk_send_event_manager.h"

class GameManagerPlatform {
 public:
  using Callback = std::function<void()>;

  /// A placement advert. No provider is attached: after 6 framework seconds the request ends
  /// through `errCallback` (when given). Requests cannot be cancelled; each runs its own timer.
  static void PlayAdvert(const std::string& adunitId, const std::string& sendAdType, Callback callback,
                         Callback errCallback, Callback cancelCallback, const std::string& extrainfo = "");
  /// `callback` takes the error role: it runs about 6 seconds later.
  static void PlayAdvert(const std::string& adunitId, const std::string& sendAdType, Callback callback);
  static void PlayAdvert(const std::string& adunitId, const std::string& sendAdType, Callback callback,
                         Callback errCallback);

  static int getStartLevel() { return 10; }
  static int getAllStartLevel() { return 100; }
  static int getJianGe1() { return 2; }
  static int getJianGe2() { return 1; }
  static int getJiangeTime() { return 10; }
  static std::string getAdType() { return "2"; }
  static std::string getOtherAdType(const std::string& type) { return type; }
  static float getIndexAdSwitchOdds(int) { return 0.0f; }

  static void sendCustomEvent(const CustomModel& customModel, const std::string& value);
  /// Joins the list with "|"; an empty list is a caller error (eng::Error, nothing is sent).
  static void sendCustomEvent(const CustomModel& customModel, const std::vector<std::string>& value);
  static void startGameEvent(int level) { SDKSendEventManager::startGameEvent(level); }
  static void endGameEvent(int level) { SDKSendEventManager::endGameEvent(level); }
  static void unlockLevelEvent(int, float) {}
  static void sendPlayGameEvent(const std::string&) {}
};
