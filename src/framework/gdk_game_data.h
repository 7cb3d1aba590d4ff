#pragma once
// The framework's own stamp of the last start, kept under the preference key "gdk_lastTime".
#include "framework/time_model.h"

class gdk_game_data {
 public:
  /// The stored stamp, or the current local date and time when none is stored. A stored value
  /// that is not a TimeModel is reported as an engine error and treated as absent; it stays in
  /// the store until the next write replaces it.
  static TimeModel lastTime();
  /// Stores `t` as compact JSON text under "gdk_lastTime".
  static void setLastTime(const TimeModel& t);
};
