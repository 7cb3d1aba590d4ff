/*
 * Converts the slider position into an aim point and sends it as GAME_SHOOT_MOVE; releasing the
 * handle sends GAME_SHOOT_OUT. The launch point is read each time the box is enabled and used for
 * the whole drag.
 */
#include "screens/hud/slider_box.h"

#include <algorithm>
#include <cmath>

#include "gameplay/ball_find_way.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/muzzle.h"
#include "screens/hud/tool_effect.h"

eng::Vec2 SliderBox::target(eng::Vec2 muzpos, float v) {
  const float t = std::clamp(v, 0.0f, 1.0f);
  // The span is -164 degrees, so v = 0.25 gives 172 - 41 = 131 degrees, and 0.5 gives 90, straight
  // above muzpos.
  const float degrees = kLeftmost + (kRightmost - kLeftmost) * t;
  const float a = degrees * 0.01745329252f;
  return {muzpos.x + kReach * std::cos(a), muzpos.y + kReach * std::sin(a)};
}

void SliderBox::OnLoad() {
  if (shootSlider) shootSlider->onValueChanged.add([this](float v) { onValueChanged(v); });
}

void SliderBox::onEnable() {
  bMoveEnd = false;
  muzpos = gp::module<BallFindWayModule>().GetWordShootPos();
  // The handle starts in the middle: straight up from the launch point.
  if (shootSlider) shootSlider->setValueWithoutNotify(0.5f);
}

void SliderBox::onValueChanged(float v) {
  gp::module<MuzzuleBoxModule>().isEndMove = false;
  gp::send<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, target(muzpos, v));
}

void SliderBox::OnBackClick() {
  hud::click();
  gp::send(gp::ev::SHOW_PLAY_MENU);
}

void SliderPoint::onPointerDown(eng::PointerEventData&) { gp::module<SliderBoxModule>().isTouch = true; }

void SliderPoint::onPointerUp(eng::PointerEventData&) {
  // Cleared before the event goes out, so its listeners already see the handle as released.
  gp::module<SliderBoxModule>().isTouch = false;
  gp::send(gp::ev::GAME_SHOOT_OUT);
}
