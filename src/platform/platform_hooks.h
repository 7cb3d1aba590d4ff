#pragma once
// What the platform services read from the layers around them: the floating debug text, the
// current level and the advert switch of the player's progress, the star level of the score.
// Defaults read the preference store directly; the game installs the real sources at start-up.
#include <chrono>
#include <functional>
#include <string>

struct PlatformHooks {
  /// Shows the floating debug text for `seconds` (only visible in the framework's debug mode).
  /// Default: writes a "debug-text" trace line.
  static std::function<void(const std::string& text, float seconds)> debugText;
  /// The level chosen to play, and choosing one. Default: a value of its own, 0 at start.
  static std::function<int()> selectIndex;
  static std::function<void(int)> setSelectIndex;
  /// The persisted advert switch: true while "closeAD" is "ON".
  static std::function<bool()> closeAD;
  /// The score's current star level. Default: 0.
  static std::function<int()> currentStars;
  /// The local wall clock (the splash spacing, the advert gate's 10 seconds).
  static std::function<std::chrono::system_clock::time_point()> now;
  /// Back to the defaults (tests).
  static void reset();
};
