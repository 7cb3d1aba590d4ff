/*
 * Moves a content node behind a viewport, in world coordinates, by drag, wheel and page keys,
 * scroll bars or code. During a drag the handlers place the content and lateUpdate only estimates
 * its speed; once the drag ends, lateUpdate spends that speed on gliding or on springing back. The
 * limits come from calculateOffset, which tells how far a position has to be shifted to be within
 * bounds again. Bars drive the content and also follow it, and syncingBars_ keeps the two
 * directions from feeding each other.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/input.h"
#include "engine/time.h"

namespace eng {

namespace {
float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float lo(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float len(const Rect& r, int axis) { return axis == 0 ? r.w : r.h; }

// How far past the end a pull of `over` shows: it gives less and less the farther it goes.
float rubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result stays below viewSize: a pull of 100 in a view of 100 shows 100 * (1 - 1 / 1.55),
  // about 35.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target` (the usual game smooth-damp).
float smoothDamp(float cur, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = cur - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when out has crossed the target from either side. Stopping there with no speed keeps the
  // spring from swinging back and forth.
  if ((target - cur > 0) == (out > target)) {  // overshot
    out = target;
    speed = 0;
  }
  return out;
}
}  // namespace

ScrollView::~ScrollView() {
  // The listeners capture this, so they must be off the bars before the view is gone.
  dropBar(hbar_);
  dropBar(vbar_);
}

void ScrollView::awake() {
  if (!viewport) viewport = node();
}

void ScrollView::onDisable() {
  dragging_ = false;
  velocity_ = {};
}

Rect ScrollView::viewRect() const { return (viewport ? viewport : node())->worldRect(); }
Rect ScrollView::contentRect() const { return content ? content->worldRect() : viewRect(); }
Vec2 ScrollView::contentPos() const { return content ? content->worldPosition().xy() : Vec2{}; }

void ScrollView::setContentPos(Vec2 p) {
  if (!content) return;
  Vec2 cur = contentPos();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (std::fabs(p.x - cur.x) < 1e-4f && std::fabs(p.y - cur.y) < 1e-4f) return;
  content->setWorldPosition(p.x, p.y);
}

// The shift that brings the content back within bounds after a move by delta; zero if it is there
// already. For a view from 0 to 100 and content from 0 to 300, a move of 20 gives -20, and a move
// of -250 leaves the right edge at 50 and gives 50.
Vec2 ScrollView::calculateOffset(Vec2 delta) const {
  Vec2 off{};
  if (movementType == MovementType::Unrestricted || !content) return off;
  Rect v = viewRect(), c = contentRect();
  if (horizontal) {
    float mn = c.x + delta.x, mx = mn + c.w;
    float maxOff = v.x + v.w - mx, minOff = v.x - mn;
    if (minOff < -0.001f)
      off.x = minOff;  // short content sticks to the left
    else if (maxOff > 0.001f)
      off.x = maxOff;
  }
  if (vertical) {
    float mn = c.y + delta.y, mx = mn + c.h;
    float maxOff = v.y + v.h - mx, minOff = v.y - mn;
    if (maxOff > 0.001f)
      off.y = maxOff;  // short content sticks to the top
    else if (minOff < -0.001f)
      off.y = minOff;
  }
  return off;
}

float ScrollView::normalized(int axis) const {
  Rect v = viewRect(), c = contentRect();
  float hidden = len(c, axis) - len(v, axis);
  // Too little is hidden to divide by, so the answer is just one end or the other.
  if (std::fabs(hidden) < 0.01f) return lo(v, axis) > lo(c, axis) + 0.001f ? 1.f : 0.f;
  return (lo(v, axis) - lo(c, axis)) / hidden;
}

void ScrollView::setNormalized(int axis, float t) {
  if (!content) return;
  Rect v = viewRect(), c = contentRect();
  float hidden = len(c, axis) - len(v, axis);
  // The inverse of normalized: with the view at 0, 200 hidden and t 0.25, the content's low edge
  // goes to -50.
  float wantLo = lo(v, axis) - t * hidden;
  float d = wantLo - lo(c, axis);
  if (std::fabs(d) < 0.001f) return;
  Vec2 p = contentPos();
  at(p, axis) += d;
  // Positions set from code move along axes the user may not drag, too.
  content->setWorldPosition(p.x, p.y);
  at(velocity_, axis) = 0;
  updateBars();
}

void ScrollView::onBeginDrag(PointerEventData& d) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  pointerStart_ = d.pressPosition;  // the content stays under the finger from the press on
  contentStart_ = contentPos();
}

void ScrollView::onDrag(PointerEventData& d) {
  if (!dragging_ || !content) return;
  // Worked out from the press each time, not added up step by step, so what the limits take away
  // in one event is not lost for the next.
  Vec2 pos = contentStart_ + (d.position - pointerStart_);
  Vec2 cur = contentPos();
  if (!horizontal) pos.x = cur.x;
  if (!vertical) pos.y = cur.y;
  Vec2 off = calculateOffset(pos - cur);
  pos += off;
  // The offset has put the content right at its limit; elastic movement gives part of the pull
  // back. Pulled 100 too far in a view of 100, it rests about 35 past the edge.
  if (movementType == MovementType::Elastic) {
    Rect v = viewRect();
    if (off.x != 0) pos.x -= rubberDelta(off.x, v.w);
    if (off.y != 0) pos.y -= rubberDelta(off.y, v.h);
  }
  setContentPos(pos);
}

void ScrollView::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::lateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  Vec2 pos = contentPos();
  // Without this the first frame would compare with an unset position and report a scroll that
  // never happened.
  if (!hasPrev_) {
    prevPos_ = pos;
    hasPrev_ = true;
  }
  if (vertical && !dragging_ && viewRect().contains(Input::pointer())) {
    // Wheel up and Page Up show what lies above: the content moves down.
    const float by = wheelStep * float(Input::keyCount("wheel up") - Input::keyCount("wheel down")) +
                     viewRect().h * float(Input::keyCount("pageup") - Input::keyCount("pagedown"));
    if (by != 0) {
      velocity_ = {};
      Vec2 to{pos.x, pos.y - by};
      // Limited at once, so a wheel step does not stretch past the end even when movement is
      // elastic.
      to += calculateOffset(to - contentPos());
      setContentPos(to);
      pos = contentPos();
    }
  }
  if (!dragging_ && dt > 0) {
    Vec2 off = calculateOffset({});
    if (off.x != 0 || off.y != 0 || velocity_.x != 0 || velocity_.y != 0) {
      for (int axis = 0; axis < 2; ++axis) {
        float& v = at(velocity_, axis);
        if (movementType == MovementType::Elastic && at(off, axis) != 0) {
          float p = at(pos, axis);
          // v refers into velocity_, so the spring starts with the speed of the release and keeps
          // its own from frame to frame.
          at(pos, axis) = smoothDamp(p, p + at(off, axis), v, elasticity, dt);
          if (std::fabs(v) < 1) v = 0;
        } else if (inertia) {
          // The rate is the share of speed left after one second, whatever the frame rate: at
          // 0.25, half a second leaves half.
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < 1) v = 0;
          at(pos, axis) += v * dt;
        } else {
          v = 0;
        }
      }
      if (movementType == MovementType::Clamped) pos += calculateOffset(pos - contentPos());
      setContentPos(pos);
    }
  }
  Vec2 now = contentPos();
  if (dragging_ && inertia && dt > 0) {
    Vec2 v = (now - prevPos_) / dt;
    // Blends over several frames: a dt of 0.02 takes a fifth of the new speed. A finger that rests
    // before letting go therefore loses its speed and the content does not fly off.
    float k = std::min(1.f, dt * 10);
    velocity_ = velocity_ + (v - velocity_) * k;
  }
  if (now.x != prevPos_.x || now.y != prevPos_.y)
    onValueChanged.invoke("ScrollView.onValueChanged", normalizedPosition());
  prevPos_ = now;
  updateBars();
}

void ScrollView::setHorizontalScrollbar(ScrollBar* s) { setBar(hbar_, s, 0); }
void ScrollView::setVerticalScrollbar(ScrollBar* s) { setBar(vbar_, s, 1); }

void ScrollView::setBar(Bar& b, ScrollBar* s, int axis) {
  dropBar(b);
  if (!s) return;
  b.bar = s;
  b.node = s->node()->weak();
  b.listener = s->onValueChanged.add([this, axis](float v) {
    if (!syncingBars_) setNormalized(axis, v);
  });
  updateBars();
}

void ScrollView::dropBar(Bar& b) {
  // The bar may have gone with its node, so the plain pointer is followed only while the weak one
  // still locks.
  if (b.bar && lock(b.node)) b.bar->onValueChanged.remove(b.listener);
  b = Bar{};
}

void ScrollView::updateBars() {
  if (!content) return;
  syncingBars_ = true;
  Rect v = viewRect(), c = contentRect();
  Vec2 off = calculateOffset({});
  Bar* bars[2] = {&hbar_, &vbar_};
  for (int axis = 0; axis < 2; ++axis) {
    Bar& b = *bars[axis];
    if (!b.bar || !lock(b.node)) continue;
    float cl = len(c, axis);
    // The handle shrinks while the content is pulled past its end: view 100, content 400 and 20
    // too far give 0.2 in place of 0.25.
    b.bar->setSize(cl > 0 ? clamp01((len(v, axis) - std::fabs(at(off, axis))) / cl) : 1);
    b.bar->setValueWithoutNotify(normalized(axis));
  }
  syncingBars_ = false;
}

}  // namespace eng
