/*
 * Holds the host's current activity and passes pause changes on to listeners. The first
 * addPauseListener() hooks the window's SDL events, which then arrive through notifyPause(); other
 * code may call that directly too. All of it shares one state object, which a process-state reset
 * empties only in part.
 */
#include "engine/activity.h"

#include <SDL.h>

#include <map>

#include "app_internal.h"
#include "engine/error.h"
#include "engine/process_state.h"

namespace eng {
namespace {
struct ActivityState {
  std::shared_ptr<Activity> current;
  std::map<int, std::function<void(bool)>> pauseListeners;
  int next = 1;
  bool hooked = false;
};
// Never destroyed: SDKManager removes its listener when the (static) world goes away.
ActivityState& st() {
  static ActivityState* s = new ActivityState;
  return *s;
}

// The window build reports minimise and restore (and on Android the app's background and
// foreground events) as pause changes.
void hookWindowEvents() {
  if (st().hooked) return;
  st().hooked = true;
  // Repeated states are not filtered: a minimise followed by a background event gives listeners
  // true twice.
  sdlEventHooks().push_back([](const SDL_Event* ev) {
    if (ev->type == SDL_APP_DIDENTERBACKGROUND) notifyPause(true);
    if (ev->type == SDL_APP_DIDENTERFOREGROUND) notifyPause(false);
    if (ev->type == SDL_WINDOWEVENT) {
      if (ev->window.event == SDL_WINDOWEVENT_MINIMIZED) notifyPause(true);
      if (ev->window.event == SDL_WINDOWEVENT_RESTORED) notifyPause(false);
    }
  });
}
}  // namespace

std::shared_ptr<Activity> currentActivity() { return st().current; }
void setCurrentActivity(std::shared_ptr<Activity> activity) { st().current = std::move(activity); }

std::shared_ptr<Activity> requireActivity() {
  if (!st().current)
    throw Error("no current activity: install the host's activity with eng::setCurrentActivity() first");
  return st().current;
}

// Strings are quoted but not escaped, and 64-bit numbers get an L: 3, 5 (64-bit) and "a" give [3,
// 5L, "a"].
std::string describeArgs(const ActivityArgs& args) {
  std::string out = "[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    if (auto* p = std::get_if<int32_t>(&args[i])) out += std::to_string(*p);
    if (auto* p = std::get_if<int64_t>(&args[i])) out += std::to_string(*p) + "L";
    if (auto* p = std::get_if<std::string>(&args[i])) out += "\"" + *p + "\"";
  }
  return out + "]";
}

int addPauseListener(std::function<void(bool)> fn) {
  hookWindowEvents();
  int id = st().next++;
  st().pauseListeners[id] = std::move(fn);
  return id;
}

void removePauseListener(int id) { st().pauseListeners.erase(id); }

void notifyPause(bool paused) {
  // The copy lets a listener add or remove listeners while the loop runs; one removed meanwhile is
  // still called this round. Ids only grow, so the map's order is the order of adding.
  auto copy = st().pauseListeners;
  for (auto& entry : copy) {
    auto& fn = entry.second;
    guardCall("pause listener", [&] { fn(paused); });
  }
}

namespace {
// The host's activity and the pause listeners left by components that are gone.
const bool kProcessState = ProcessState::add({"activity", ResetStage::Engine, Lifetime::Process, [] {
                                                // next and hooked keep their values: an old id can't
                                                // remove a newer listener, and the SDL hook isn't
                                                // added twice.
                                                st().current.reset();
                                                st().pauseListeners.clear();
                                              }});
}  // namespace

}  // namespace eng
