#pragma once
// The top bar of the play screen.
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// The top bar's module: reads the stored background look.
class TopButtonModule : public gdk_base_Imodule {
 public:
  int getIntImgBg() const;
};

/// Pause, store, props, light and level start.
class TopBox : public gdk_base_UI {
 public:
  void OnPauseClick();
  void OnStoreClick();
  void OnPropClick();
  void OnLightClick();
  /// Starts the level again. During a volley it asks first: the first tap says what a second
  /// one within kConfirmSeconds does, and only that second tap restarts.
  void OnLevelStartClick();
  static constexpr double kConfirmSeconds = 3;
  static int getIntImgBg();
  static void setImgBg(int index);

 private:
  /// Real time of the first restart tap during this volley, or below 0.
  double restartAsked_ = -1;
};
