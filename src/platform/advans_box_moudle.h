#pragma once
// The placement-advert gate between levels: no interstitial below level 10, then every 2nd
// level start (every start from level 100), never within 10 seconds of the previous one.
// Every request ends with exactly one of its two continuations.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "framework/gdk_module.h"

class AdvansBoxMoudle : public gdk_base_Imodule {
 public:
  using Callback = std::function<void()>;
  /// A gated placement request; a gated-out request calls `cbBack` at once.
  void PlayAD(const std::string& ID, std::string type, Callback cbBack, Callback failBack);
  /// One level start (the level-entry analytics calls it).
  void OnEnterGame() { enterLevelTimes += 1; }
  std::string getOtherType(const std::string& curType) { return curType; }

  std::optional<std::chrono::system_clock::time_point> lastXPplaytime;
  int enterLevelTimes = 0;
  int playAdTimes = 0;
  std::string lastAdType;
};
