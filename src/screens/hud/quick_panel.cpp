/*
 * Drives the blinking of rower from an integer tween and switches it off at the end.
 */
#include "screens/hud/quick_panel.h"

void QuickPanel::show() {
  node()->setActive(true);
  if (rower) rower->setActive(true);
  blink_ = false;
  tween_ = eng::Tween::integer(1, 99, 2.0f, [this](int v) { step(v); }).bind(this).onComplete([this] {
    if (rower) rower->setActive(false);
  });
}

void QuickPanel::hide() {
  node()->setActive(false);
  if (rower) rower->setActive(false);
}

void QuickPanel::step(int value) {
  // If each value arrives once, 30 turns rower on, 60 off and 90 on.
  if (value % 30 == 0) blink_ = !blink_;
  if (rower) rower->setActive(blink_);
}
