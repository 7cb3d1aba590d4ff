#pragma once
// The speed-up indicator.
#include "engine/tween.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

class QuickPanelModule : public gdk_base_Imodule {};

/// Its `rower` blinks over two seconds.
class QuickPanel : public gdk_base_UI {
 public:
  eng::Node* rower = nullptr;
  void show();
  void hide();
  /// One tween value: a multiple of 30 flips the blink.
  void step(int value);
  bool blink() const { return blink_; }

 private:
  bool blink_ = false;
  eng::Tween tween_;
};
