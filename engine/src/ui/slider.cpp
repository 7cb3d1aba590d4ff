/*
 * Maps pointer positions to values for sliders and scroll bars and shows the values by moving
 * anchors. A press or drag is turned into a fraction along the track, the setter limits the value
 * and drops unchanged ones, and updateVisuals writes the anchors of handle or fill. Presses also
 * switch off the drag threshold, so the control follows the first movement.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace detail {

bool horizontal(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft; }
bool reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

void setAxisAnchors(Node* n, SlideDirection dir, float from, float to) {
  if (!n) return;
  RectData& r = n->rect();
  if (reversed(dir)) {
    // A reversed direction mirrors the range: 0 to 0.3 becomes 0.7 to 1. The swap keeps `from`
    // below `to`.
    float f = 1 - to;
    to = 1 - from;
    from = f;
  }
  if (horizontal(dir)) {
    r.anchorMin.x = from;
    r.anchorMax.x = to;
  } else {
    r.anchorMin.y = from;
    r.anchorMax.y = to;
  }
  n->setSize(r.size);  // tells the node its rectangle moved
}

float alongAxis(const Node* area, SlideDirection dir, Vec2 p) {
  Vec2 s = area->rectSize();
  Vec2 pv = area->hasRect() ? area->rectData().pivot : Vec2{0.5f, 0.5f};
  Vec2 l = area->worldToLocal(p);
  // Adding the pivot share moves the origin to the low edge: width 200, pivot 0.5 and local x -50
  // give 0.25. The result is not clamped, and an area without extent gives 0 before any reversal.
  float t = horizontal(dir) ? (s.x > 0 ? (l.x + pv.x * s.x) / s.x : 0) : (s.y > 0 ? (l.y + pv.y * s.y) / s.y : 0);
  return reversed(dir) ? 1 - t : t;
}

}  // namespace detail

namespace {
// Anchors are fractions of the parent's rectangle, so the pointer must be measured in that same
// parent.
const Node* areaOf(const Node* self, const Node* handle, const Node* fill) {
  if (handle && handle->parent()) return handle->parent();
  if (fill && fill->parent()) return fill->parent();
  return self;
}
}  // namespace

float Slider::normalizedValue() const {
  // An empty range gives 0 instead of a division by zero.
  return maxValue == minValue ? 0 : clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::awake() {
  Selectable::awake();
  set(value_, false);
  // Needed even after set, which returns early when the value was already in range.
  updateVisuals();
}

void Slider::set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke("Slider.onValueChanged", v);
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  detail::setAxisAnchors(fillRect, direction, 0, t);
  detail::setAxisAnchors(handleRect, direction, t, t);
}

void Slider::follow(Vec2 p) {
  setNormalizedValue(detail::alongAxis(areaOf(node(), handleRect, fillRect), direction, p));
}

void Slider::onPointerDown(PointerEventData& d) {
  Selectable::onPointerDown(d);
  if (!isInteractable()) return;
  d.useDragThreshold = false;
  follow(d.position);
}

void Slider::onDrag(PointerEventData& d) {
  if (isInteractable()) follow(d.position);
}

void ScrollBar::awake() {
  Selectable::awake();
  updateVisuals();
}

void ScrollBar::setSize(float s) {
  s = clamp01(s);
  if (s == size_) return;
  size_ = s;
  updateVisuals();
}

void ScrollBar::set(float v, bool notify) {
  v = clamp01(v);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke("ScrollBar.onValueChanged", v);
}

void ScrollBar::updateVisuals() {
  // The handle travels only over the track it does not cover. Value 0.5 with size 0.2 spans 0.4 to
  // 0.6.
  float from = value_ * (1 - size_);
  detail::setAxisAnchors(handleRect, direction, from, from + size_);
}

void ScrollBar::onPointerDown(PointerEventData& d) {
  Selectable::onPointerDown(d);
  if (!isInteractable()) return;
  d.useDragThreshold = false;
  // Taken on the handle: keep the grab point. Taken on the track: the handle centres on it.
  float t = detail::alongAxis(areaOf(node(), handleRect, nullptr), direction, d.position);
  float from = value_ * (1 - size_);
  if (t >= from && t <= from + size_) {
    grab_ = t - from;
  } else {
    grab_ = size_ / 2;
    // Inverts the formula in updateVisuals. A press at 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75,
    // so the handle spans 0.6 to 0.8 around the pointer.
    if (size_ < 1) setValue((t - grab_) / (1 - size_));
  }
}

void ScrollBar::onBeginDrag(PointerEventData&) {}

void ScrollBar::onDrag(PointerEventData& d) {
  // A handle that fills the track has nowhere to go, and the division below would be by zero.
  if (!isInteractable() || size_ >= 1) return;
  float t = detail::alongAxis(areaOf(node(), handleRect, nullptr), direction, d.position);
  setValue((t - grab_) / (1 - size_));
}

}  // namespace eng
