#pragma once
// Sliders and scroll bars: a value from 0 to 1 set by dragging with the pointer.
#include "engine/ui/selectable.h"

namespace eng {

/// Which way the value grows on screen.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A slider. The fill node's anchors span the value's part of its parent; the handle node's
/// anchors sit at the value. The value follows the pointer over the handle's parent (or the
/// fill's parent, or the slider's own rectangle) from the moment the pointer goes down.
class Slider : public Selectable, public DragHandler {
 public:
  Slider() { pressedScale = 1; }  // a shrinking track would move under the pointer
  SlideDirection direction = SlideDirection::LeftToRight;
  float minValue = 0, maxValue = 1;
  /// Rounds the value to whole numbers (a level picker).
  bool wholeNumbers = false;
  Node* fillRect = nullptr;
  Node* handleRect = nullptr;
  /// Runs with the new value each time it changes through setValue() or the pointer.
  Signal<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  /// The value mapped to 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, clamp01(t))); }

  void awake() override;
  void onPointerDown(PointerEventData& d) override;
  void onDrag(PointerEventData& d) override;

 private:
  void set(float v, bool notify);
  void follow(Vec2 worldPos);
  void updateVisuals();
  float value_ = 0;
};

/// A scroll bar: the handle's length is `size` of the track, its position is `value`
/// (0 = left / bottom for the default directions). Dragging moves the handle with the pointer.
class ScrollBar : public Selectable, public BeginDragHandler, public DragHandler {
 public:
  ScrollBar() { pressedScale = 1; }
  SlideDirection direction = SlideDirection::BottomToTop;
  Node* handleRect = nullptr;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  /// The handle's length as a part of the track, 0..1.
  float size() const { return size_; }
  void setSize(float s);

  void awake() override;
  void onPointerDown(PointerEventData& d) override;
  void onBeginDrag(PointerEventData& d) override;
  void onDrag(PointerEventData& d) override;

 private:
  void set(float v, bool notify);
  void updateVisuals();
  float value_ = 0, size_ = 0.2f;
  float grab_ = 0;  // where along the handle the pointer took it, in track units
};

namespace detail {
/// Sets the anchors of `n` along the direction's axis to [from, to] of its parent.
void setAxisAnchors(Node* n, SlideDirection dir, float from, float to);
/// The pointer's place along the direction's axis in `area`'s rectangle, 0..1 (unclamped).
float alongAxis(const Node* area, SlideDirection dir, Vec2 worldPos);
}  // namespace detail

}  // namespace eng
