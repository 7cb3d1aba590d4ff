#pragma once
// Engine-private: the frame loop's side of overlays and pointer filters.
#include <vector>

#include "engine/pointer_event.h"

namespace eng {
/// Removes the pointer events a filter swallowed (Input::beginFrame calls it).
void applyPointerFilters(std::vector<PointerEvent>& events);
}  // namespace eng
