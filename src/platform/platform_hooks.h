#pragma once
// What the platform services read from the layers around them: the floating debug text, the
// current level and the advert switch of the player's progress (GameData), the star level of
// the score (installed by the play screen, which sits above this layer), and the wall clock.
// Tests replace them.
#include <chrono>
#include <functional>
#include <string>

#include "framework/text_table.h"

struct PlatformHooks {
  /// Shows the floating debug text for `seconds` (gdk_game_manager::log, visible only in the
  /// framework's debug mode) in the player's language, and writes a "debug-text" trace line
  /// with the text and its id.
  static std::function<void(const i18n::Words& words, float seconds)> debugText;
  /// The level chosen to play (GameData::selectIndex), and choosing one.
  static std::function<int()> selectIndex;
  static std::function<void(int)> setSelectIndex;
  /// The persisted advert switch: true while "closeAD" is "ON".
  static std::function<bool()> closeAD;
  /// The score's current star level. Default: 0 until the play screen installs its source.
  static std::function<int()> currentStars;
  /// Whether an advert network stands behind the host. True for a host that has one (the
  /// Android layer); the desktop host answers its "simulated-adverts" setting, off unless
  /// asked for (or --debug), so the desktop edition shows no banner, no interstitial and no
  /// rewarded video, and every advert gate answers at once as done.
  static std::function<bool()> advertNetwork;
  /// The local wall clock (the splash spacing, the advert gate's 10 seconds).
  static std::function<std::chrono::system_clock::time_point()> now;
  /// Back to the defaults (tests).
  static void reset();
};
