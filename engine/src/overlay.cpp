/*
 * Keeps overlay drawers and pointer filters in two maps keyed by id, so both run in the order they
 * were added. One hook in the engine's drawer list runs every drawer, while the pointer filters
 * run when applyPointerFilters gets a batch of events.
 */
#include "engine/overlay.h"

#include <algorithm>
#include <map>

#include "app_internal.h"
#include "engine/error.h"
#include "overlay_internal.h"

namespace eng {
namespace {
struct OverlayState {
  std::map<int, std::function<void(RenderContext&)>> drawers;
  std::map<int, std::function<bool(const PointerEvent&)>> filters;
  // Shared by both maps: if a drawer gets 1, a filter added next gets 2, so an id passed to the
  // wrong remove function erases nothing.
  int next = 1;
  bool hooked = false;
};
// Never destroyed, like the drawer list it hooks into.
OverlayState& st() {
  static OverlayState* s = new OverlayState;
  return *s;
}
}  // namespace

int addOverlay(std::function<void(RenderContext&)> draw) {
  auto& s = st();
  if (!s.hooked) {
    s.hooked = true;
    overlayDrawers().push_back([](RenderContext& rc) {
      // Copy first: a drawer may remove itself.
      auto copy = st().drawers;
      // A drawer removed during this pass still runs in it; one added waits for the next.
      for (auto& entry : copy) {
        auto& fn = entry.second;
        guardCall("overlay", [&] { fn(rc); });
      }
    });
  }
  int id = s.next++;
  s.drawers[id] = std::move(draw);
  return id;
}

void removeOverlay(int id) { st().drawers.erase(id); }

int addPointerFilter(std::function<bool(const PointerEvent&)> filter) {
  int id = st().next++;
  st().filters[id] = std::move(filter);
  return id;
}

void removePointerFilter(int id) { st().filters.erase(id); }

void applyPointerFilters(std::vector<PointerEvent>& events) {
  if (st().filters.empty() || events.empty()) return;
  auto copy = st().filters;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [&](const PointerEvent& e) {
                                for (auto& entry : copy) {
                                  auto& fn = entry.second;
                                  // Starts false, so a filter that throws before returning does
                                  // not swallow the event.
                                  bool eaten = false;
                                  guardCall("pointer filter", [&] { eaten = fn(e); });
                                  // The first filter to return true ends the search; later ones
                                  // never see the event.
                                  if (eaten) return true;
                                }
                                return false;
                              }),
               events.end());
}

}  // namespace eng
