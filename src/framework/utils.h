#pragma once
// The game's own additions to gdk_utils.
#include <functional>
#include <utility>

#include "engine/math.h"
#include "engine/node.h"

class Utils {
 public:
  /// An 80 x 80 button labelled "DEBUG" in the top-right corner of the canvas (or of the
  /// scene when there is none) that runs `action` when clicked.
  static eng::Node* addDebugBtn(std::function<void()> action);
  /// The legs of a right triangle: {sin(angle) * length, cos(angle) * length}, the angle in
  /// degrees measured from the y axis.
  static std::pair<double, double> hypotenuse(double length, double angleDeg);
  /// The direction from `from` to `to` in degrees, counter-clockwise from the x axis
  /// (-180..180).
  static float TanAngle(eng::Vec2 from, eng::Vec2 to);
};
