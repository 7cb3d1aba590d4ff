#pragma once
// Tweens: values that glide from where they are to a target over time.
//
//   Tween::scale(node, 1.2f, 0.2f).ease(Ease::OutBack).onComplete([] { ... });
//
// A factory creates the tween at once; the builder calls that follow (same statement or later)
// set its options, so there is no start() call. Tweens run as an engine system after every
// component's update() and before lateUpdate(). Rules:
// - A tween created during a frame takes its first step in the first tween pass that begins
//   after its creation: one created in update() moves in the same frame, one created inside a
//   tween callback moves from the next frame on. Its start value is read at that first step
//   (after the delay), not at creation.
// - Time is the scaled game time (Time::deltaTime(): pausing or speeding up the game pauses or
//   speeds up the tween); `.unscaled()` switches a tween to real time.
// - A tween on a node (position, scale, rotation, path) or on a component (colour, alpha)
//   holds a weak reference and dies silently, without completion, once the node is destroyed
//   or the component removed. Value tweens can be bound to a node the same way with `.bind()`.
// - Step and completion callbacks run through the error barrier: an exception ends only that
//   callback. Callbacks may create and kill tweens, including their own.
// - Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace eng {

class Node;
class Component;
class Image;
class Text;
class CanvasGroup;

namespace detail {
struct TweenState;
}

/// How a tween with more than one loop repeats.
enum class LoopType {
  Restart,  ///< every loop runs from the start value to the target
  Yoyo,     ///< every second loop runs back from the target to the start value
};

/// How a path tween spends its time on the segments between its points.
enum class PathMode {
  ConstantSpeed,    ///< time in proportion to each segment's length: one steady speed
  EqualSegmentTime  ///< the same time for every segment, whatever its length
};

/// A running tween: builder and handle in one. Copies refer to the same tween; a
/// default-constructed Tween refers to none. Keeping a Tween does not keep it running.
class Tween {
 public:
  Tween() = default;

  // ---- factories: each creates and schedules a tween (durations in seconds, >= 0)
  /// A float from `from` to `to`; `step` receives the value once per frame while it runs.
  static Tween value(float from, float to, float duration, std::function<void(float)> step);
  static Tween value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> step);
  static Tween value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> step);
  static Tween value(Color from, Color to, float duration, std::function<void(Color)> step);
  /// An integer counter from `from` to `to`: `step` is called exactly once per frame with the
  /// current value rounded to the nearest integer, the last call with `to` itself.
  static Tween integer(int from, int to, float duration, std::function<void(int)> step);
  /// The node's local position (z included).
  static Tween move(Node* node, Vec3 to, float duration);
  /// The node's local x and y; z is left alone.
  static Tween moveXY(Node* node, Vec2 to, float duration);
  static Tween moveX(Node* node, float x, float duration);
  static Tween moveY(Node* node, float y, float duration);
  /// The node's local scale.
  static Tween scale(Node* node, Vec3 to, float duration);
  static Tween scale(Node* node, float to, float duration);
  /// The node's local rotation in degrees (counter-clockwise); no wrapping: 0 to 720 spins twice.
  static Tween rotate(Node* node, float toDegrees, float duration);
  /// Colour (alpha included) of an image or a text label.
  static Tween color(Image* image, Color to, float duration);
  static Tween color(Text* text, Color to, float duration);
  /// Alpha of an image, a text label or a canvas group (0 transparent .. 1 opaque).
  static Tween fade(Image* image, float to, float duration);
  static Tween fade(Text* text, float to, float duration);
  static Tween fade(CanvasGroup* group, float to, float duration);
  /// The node's local position along straight segments from where it is through `points` in
  /// order, ending on the last point. `mode` says how time is shared between the segments.
  /// The ease applies to the whole path. An empty list is an Error.
  static Tween path(Node* node, std::vector<Vec3> points, float duration, PathMode mode = PathMode::ConstantSpeed);
  /// Runs `fn` once after `seconds` of game time (a tween with nothing to move).
  static Tween delayedCall(float seconds, std::function<void()> fn);

  // ---- options (each returns *this; set them right after the factory)
  /// The ease curve; OutQuad unless set.
  Tween& ease(EaseKind kind);
  /// Seconds to wait before the first loop starts (the start value is read when it ends).
  Tween& delay(float seconds);
  /// Number of plays in all (1 by default); -1 loops forever (and never completes).
  Tween& loops(int count, LoopType type = LoopType::Restart);
  /// Called once when the last loop ends (not when the tween is killed, unless asked).
  Tween& onComplete(std::function<void()> fn);
  /// Called once per frame after the tween applied its value.
  Tween& onStep(std::function<void()> fn);
  /// Runs on real time (Time::unscaledDeltaTime()) instead of game time.
  Tween& unscaled(bool on = true);
  /// Ties a value tween to a node: it dies with it and Tween::killAll(node) reaches it.
  Tween& bind(Node* node);
  /// Ties a tween to a component (the one whose members its callbacks touch): it dies when
  /// the component is removed or its node destroyed; Tween::killAll(its node) reaches it.
  Tween& bind(const Component* component);

  // ---- handle
  /// True while the tween is scheduled or running (not finished, not killed).
  bool active() const;
  explicit operator bool() const { return active(); }
  /// Stops the tween. With `complete` it first jumps to its end value and runs its completion
  /// callback. Killing a finished or dead tween does nothing.
  void kill(bool complete = false);

  // ---- the tween system
  /// Adds the tween system to the world (once; later calls do nothing). The first tween
  /// installs it too, but the game calls this at start-up so the systems' order is fixed.
  static void install();
  /// Kills every tween bound to `node` (including its image, text and canvas-group tweens).
  /// Returns how many were killed.
  static int killAll(Node* node, bool complete = false);
  /// Kills every tween.
  static void killEverything();
  /// Tweens scheduled or running (tools and tests).
  static int activeCount();
  /// Tweens scheduled or running that are bound to `node`.
  static int countFor(const Node* node);

  explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

 private:
  std::shared_ptr<detail::TweenState> s_;
};

}  // namespace eng
