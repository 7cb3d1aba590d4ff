#pragma once
// A scroll view: a content node dragged inside a clipping viewport.
#include "engine/ui/events.h"
#include "engine/ui/signal.h"
#include "engine/ui/slider.h"

namespace eng {

/// Drags `content` inside `viewport` (by default its own node; give the viewport a RectMask
/// to clip drawing and touches to it). Positions are normalised per axis: 0 shows the left /
/// bottom end of the content, 1 the right / top end. Buttons inside keep working: a press
/// that turns into a drag scrolls and does not click.
class ScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  enum class MovementType {
    Unrestricted,  ///< the content goes wherever it is dragged
    Elastic,       ///< it may be pulled past the ends and springs back
    Clamped,       ///< it stops at the ends
  };
  Node* content = nullptr;
  Node* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Time in seconds of the spring back after an elastic pull.
  float elasticity = 0.1f;
  /// The content keeps moving after a release and slows down.
  bool inertia = true;
  /// Part of the speed left after one second of gliding.
  float decelerationRate = 0.135f;
  /// A vertical view under the pointer scrolls by this many units a notch of the mouse wheel,
  /// and by its own height a press of Page Up or Page Down; it stops at the content's ends.
  float wheelStep = 120;
  /// Runs with normalizedPosition() each frame the content moved.
  Signal<Vec2> onValueChanged;

  /// Scroll bars kept in step with the content both ways; null removes one.
  void setHorizontalScrollbar(ScrollBar* s);
  void setVerticalScrollbar(ScrollBar* s);

  Vec2 normalizedPosition() const { return {normalized(0), normalized(1)}; }
  void setNormalizedPosition(Vec2 p) {
    setNormalized(0, p.x);
    setNormalized(1, p.y);
  }
  float horizontalNormalizedPosition() const { return normalized(0); }
  float verticalNormalizedPosition() const { return normalized(1); }
  void setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }
  void setVerticalNormalizedPosition(float v) { setNormalized(1, v); }
  /// Gliding speed in world units per second.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }
  /// Brings the scroll bars in step with the content now (they follow at each frame's late
  /// update anyway): call it after filling or resizing the content in code, so the first frame
  /// drawn shows handles of the right length.
  void refreshBars() { updateBars(); }

  ~ScrollView() override;
  void awake() override;
  void lateUpdate() override;
  void onDisable() override;
  void onBeginDrag(PointerEventData& d) override;
  void onDrag(PointerEventData& d) override;
  void onEndDrag(PointerEventData& d) override;

 private:
  struct Bar {
    ScrollBar* bar = nullptr;
    NodeRef node;
    int listener = 0;
  };
  Rect viewRect() const;
  Rect contentRect() const;
  Vec2 contentPos() const;
  void setContentPos(Vec2 worldPos);
  /// How far the content, moved by `delta`, is out of bounds (what brings it back).
  Vec2 calculateOffset(Vec2 delta) const;
  float normalized(int axis) const;
  void setNormalized(int axis, float v);
  void setBar(Bar& b, ScrollBar* s, int axis);
  void dropBar(Bar& b);
  void updateBars();

  Bar hbar_, vbar_;
  Vec2 velocity_{};
  Vec2 pointerStart_{}, contentStart_{}, prevPos_{};
  bool dragging_ = false;
  bool hasPrev_ = false;
  bool syncingBars_ = false;
};

}  // namespace eng
