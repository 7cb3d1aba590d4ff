#pragma once
// The component on every scene's "Canvas": how the design space fits the screen.
#include "engine/node.h"

/// Canvas fitting: narrower than 9:16 matches the reference width, otherwise the height.
class gdk_canvas : public eng::Component {
 public:
  /// 0 = match width, 1 = match height (read by layout code and tests).
  float matchWidthOrHeight = 1;
  void start() override;
};
