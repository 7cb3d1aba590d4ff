#pragma once
// One pointer event (the mouse is the single touch pointer), as the input queue, the recorder
// and the host's pointer filters see it.
#include "engine/math.h"

namespace eng {

struct PointerEvent {
  enum Type { Down, Move, Up };
  Type type;
  Vec2 pos;  ///< world units
};

}  // namespace eng
