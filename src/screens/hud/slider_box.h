#pragma once
// Precise aim: a slider that sweeps the aim point, and the handle that fires when let go.
#include "engine/math.h"
#include "engine/ui/slider.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// The precise-aim slider's module: whether the handle is held.
class SliderBoxModule : public gdk_base_Imodule {
 public:
  bool isTouch = false;
};

/// The slider sweeps the aim point over 500 units centred on the launch point, 30 units above it.
class SliderBox : public gdk_base_UI {
 public:
  eng::Slider* shootSlider = nullptr;
  eng::Vec2 muzpos{};
  bool bMoveEnd = false;

  void OnLoad() override;
  void onEnable() override;
  void onValueChanged(float v);
  void OnBackClick();
  /// Where the muzzle aims for slider value v (0 to 1) from launch point `muzpos`.
  static eng::Vec2 target(eng::Vec2 muzpos, float v);
};

/// On the slider: letting go of it fires.
class SliderPoint : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  void onPointerDown(eng::PointerEventData&) override;
  void onPointerUp(eng::PointerEventData&) override;
};
