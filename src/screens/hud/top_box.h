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
  void OnLevelStartClick();
  static int getIntImgBg();
  static void setImgBg(int index);
};
