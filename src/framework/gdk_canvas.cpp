#include "framework/gdk_canvas.h"

#include "engine/render.h"

void gdk_canvas::start() {
  // The window shows the design space letterboxed at its own aspect; a phone narrower than
  // 9:16 fits the width, anything wider fits the height. Full screen is the host's choice on
  // the desktop, so the window is left as the player sized it.
  float ratio = eng::kDesignWidth / eng::kDesignHeight;
  matchWidthOrHeight = ratio < 0.5625f ? 0.f : 1.f;
}
