/*
 * Gathers pointer, key and text input between frames and publishes it as one snapshot that stays
 * the same for a whole frame. The inject calls only append to queues; beginFrame moves the queues
 * into the frame lists and works out position, held state and the down and up flags from them. The
 * queries read that shared state, so input injected during a frame shows up at the next
 * beginFrame.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/process_state.h"
#include "engine/record.h"
#include "engine/time.h"
#include "overlay_internal.h"

namespace eng {
namespace {
struct InputState {
  std::vector<PointerEvent> queued, frame;
  std::vector<std::string> queuedKeys, keys;
  std::string queuedText, text;
  Vec2 pos{};
  bool held = false, downNow = false, upNow = false;
};
InputState g;
}  // namespace

Vec2 Input::pointer() { return g.pos; }
bool Input::pointerHeld() { return g.held; }
bool Input::pointerDownThisFrame() { return g.downNow; }
bool Input::pointerUpThisFrame() { return g.upNow; }
const std::vector<PointerEvent>& Input::pointerEvents() { return g.frame; }
bool Input::keyPressed(std::string_view name) { return std::find(g.keys.begin(), g.keys.end(), name) != g.keys.end(); }
int Input::keyCount(std::string_view name) { return static_cast<int>(std::count(g.keys.begin(), g.keys.end(), name)); }
const std::vector<std::string>& Input::keysThisFrame() { return g.keys; }
const std::string& Input::textThisFrame() { return g.text; }

void Input::injectPointer(PointerEvent::Type type, Vec2 pos) { g.queued.push_back({type, pos}); }
void Input::injectKey(std::string name) { g.queuedKeys.push_back(std::move(name)); }
void Input::injectText(const std::string& utf8) { g.queuedText += utf8; }

void Input::beginFrame() {
  g.frame.swap(g.queued);
  g.queued.clear();
  g.keys.swap(g.queuedKeys);
  g.queuedKeys.clear();
  g.text.swap(g.queuedText);
  g.queuedText.clear();
  // Capture comes before the filters, so it gets the pointer events as they were queued.
  Recorder::capture(Time::frameCount(), g.frame, g.keys, g.text);
  applyPointerFilters(g.frame);  // host overlays take their clicks first
  g.downNow = g.upNow = false;
  // Events apply in order: a Down and an Up in one frame leave held false but set both flags, so a
  // quick tap is still seen.
  for (auto& e : g.frame) {
    g.pos = e.pos;
    if (e.type == PointerEvent::Down) {
      g.held = true;
      g.downNow = true;
    } else if (e.type == PointerEvent::Up) {
      g.held = false;
      g.upNow = true;
    }
  }
}

void Input::reset() { g = InputState{}; }

namespace {
const bool kProcessState = ProcessState::add({"input", ResetStage::Engine, Lifetime::Process, [] { Input::reset(); }});
}  // namespace

}  // namespace eng
