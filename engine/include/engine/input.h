#pragma once
// Input: the mouse is the single touch pointer, in world units; keys by lower-case SDL name
// ("escape", "space", "a"). Escape is the device's back key.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/pointer_event.h"

namespace eng {

class Input {
 public:
  static Vec2 pointer();
  static bool pointerHeld();
  /// The pointer went down / up during this frame.
  static bool pointerDownThisFrame();
  static bool pointerUpThisFrame();
  /// Pointer events of this frame, in order.
  static const std::vector<PointerEvent>& pointerEvents();
  /// A key was pressed during this frame. A notch of the mouse wheel counts as a press of
  /// the key "wheel up" or "wheel down".
  static bool keyPressed(std::string_view name);
  /// How many times the key was pressed during this frame (wheel notches add up).
  static int keyCount(std::string_view name);
  static const std::vector<std::string>& keysThisFrame();
  /// Text typed during this frame (UTF-8), for text fields.
  static const std::string& textThisFrame();
  static bool backPressed() { return keyPressed("escape"); }

  /// Queue input for the next frame (backends and the automation script do this).
  static void injectPointer(PointerEvent::Type type, Vec2 pos);
  static void injectKey(std::string name);
  static void injectText(const std::string& utf8);
  /// Engine internal: moves the queued input into "this frame".
  static void beginFrame();
  static void reset();
};

}  // namespace eng
