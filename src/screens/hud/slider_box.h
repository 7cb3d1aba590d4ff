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

/// The slider turns the aim evenly: every step of the handle turns it by the same angle, from
/// the flattest aim to the left (value 0) through straight up (0.5) to the flattest aim to the
/// right (1).
class SliderBox : public gdk_base_UI {
 public:
  /// Aim angles at the two ends, in degrees counter-clockwise from the positive x axis; the
  /// muzzle takes aims down to 7 degrees above the floor.
  static constexpr float kLeftmost = 172;
  static constexpr float kRightmost = 8;
  /// How far from the launch point the aim point lies, in units.
  static constexpr float kReach = 400;

  eng::Slider* shootSlider = nullptr;
  eng::Vec2 muzpos{};
  bool bMoveEnd = false;

  void OnLoad() override;
  void onEnable() override;
  void onValueChanged(float v);
  void OnBackClick();
  /// Where the muzzle aims for slider value v (0 to 1, clamped) from launch point `muzpos`.
  static eng::Vec2 target(eng::Vec2 muzpos, float v);
};

/// On the slider: letting go of it fires.
class SliderPoint : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  void onPointerDown(eng::PointerEventData&) override;
  void onPointerUp(eng::PointerEventData&) override;
};
