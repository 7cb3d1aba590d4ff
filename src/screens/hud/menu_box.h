#pragma once
// The between-turns tool menu.
#include "engine/ui/selectable.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

class MenuBoxModule : public gdk_base_Imodule {};

/// Showing the menu switches the once-per-turn buttons back on.
class MenuBox : public gdk_base_UI {
 public:
  eng::Button* ironBtn = nullptr;
  eng::Button* effectBtn = nullptr;
  void onEnable() override;
  /// The slider button: precise aim.
  void OnSliderClick();
};
