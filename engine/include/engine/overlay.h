#pragma once
// Drawing and input that belong to the host above the game (a store SDK's banner and advert
// screens): overlays are drawn after the scene, and pointer filters see each pointer event
// before the game does.
#include <functional>

#include "engine/pointer_event.h"

namespace eng {

class RenderContext;

/// Adds a drawer called after the scene in every drawn frame and screenshot, in the order
/// added, through the error barrier. Returns an id for removeOverlay().
int addOverlay(std::function<void(RenderContext&)> draw);
void removeOverlay(int id);

/// Adds a filter that sees every pointer event at the start of a frame, before the game's
/// input state is computed; returning true swallows the event (the game never sees it).
/// Filters run on the main thread, in the order added, through the error barrier.
int addPointerFilter(std::function<bool(const PointerEvent&)> filter);
void removePointerFilter(int id);

}  // namespace eng
