#pragma once
// The framework's debug mode, below everything that asks for it: gdk_game_manager (which
// offers it as gdk_game_manager::isDebug) and the frame-rate read-out.

struct gdk_debug_mode {
  /// False; when false, log shows nothing and the frame-rate read-out draws nothing. Nothing
  /// in the game sets it.
  static inline bool isDebug = false;
};
