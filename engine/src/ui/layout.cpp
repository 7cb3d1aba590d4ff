#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/ui/events.h"

namespace eng {

namespace {
template <class T>
T* liveComponent(const Node& n) {
  T* c = n.getComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

bool laidOut(const Node& ch) {
  if (!ch.activeSelf() || ch.destroyed()) return false;
  auto* le = liveComponent<LayoutElement>(ch);
  return !(le && le->ignoreLayout);
}

float hFrac(TextAlign a) {
  switch (a) {
    case TextAlign::UpperCenter: case TextAlign::MiddleCenter: case TextAlign::LowerCenter: return 0.5f;
    case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return 1;
    default: return 0;
  }
}
float vFrac(TextAlign a) {
  switch (a) {
    case TextAlign::MiddleLeft: case TextAlign::MiddleCenter: case TextAlign::MiddleRight: return 0.5f;
    case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight: return 1;
    default: return 0;
  }
}

// Sets the rectangle's own size so that its full size is `want` on the axes asked.
void setFullSize(Node& n, Vec2 want, bool x, bool y) {
  Vec2 full = n.rectSize();
  RectData r = n.rect();
  if (x) r.size.x += want.x - full.x;
  if (y) r.size.y += want.y - full.y;
  if (r.size.x != n.rectData().size.x || r.size.y != n.rectData().size.y) n.setSize(r.size);
}
}  // namespace

Vec2 preferredSize(const Node& n) {
  Vec2 out = n.rectSize();
  if (auto* g = liveComponent<VerticalLayoutGroup>(n)) {
    out = {g->preferredWidth(), g->preferredHeight()};
  } else if (auto* t = liveComponent<Text>(n)) {
    Vec2 m = t->preferredSize();
    out.y = m.y;
    if (!t->style().wrap) out.x = m.x;
  }
  if (auto* le = liveComponent<LayoutElement>(n)) {
    if (le->preferredWidth >= 0) out.x = le->preferredWidth;
    if (le->preferredHeight >= 0) out.y = le->preferredHeight;
  }
  return out;
}

struct LayoutPass {
  static void visit(Node& n) {
    if (!n.activeSelf() || n.destroyed()) return;
    auto* g = liveComponent<VerticalLayoutGroup>(n);
    if (g && g->controlChildWidth) {
      // Widths go down first: a label's height depends on its width.
      float w = std::max(0.f, n.rectSize().x - g->padding.left - g->padding.right);
      for (auto& ch : n.children())
        if (laidOut(*ch)) {
          ch->rect();
          setFullSize(*ch, {w, 0}, true, false);
        }
    }
    for (auto& ch : n.children()) visit(*ch);
    if (g) measure(n, *g);
    if (auto* f = liveComponent<ContentSizeFitter>(n)) {
      bool x = f->horizontalFit == ContentSizeFitter::Fit::PreferredSize;
      bool y = f->verticalFit == ContentSizeFitter::Fit::PreferredSize;
      if (x || y) setFullSize(n, preferredSize(n), x, y);
    }
    if (g) place(n, *g);
  }

  static void measure(Node& n, VerticalLayoutGroup& g) {
    float h = 0, w = 0;
    int count = 0;
    for (auto& ch : n.children()) {
      if (!laidOut(*ch)) continue;
      Vec2 p = preferredSize(*ch);
      h += g.controlChildHeight ? p.y : ch->rectSize().y;
      w = std::max(w, p.x);
      ++count;
    }
    if (count > 1) h += g.spacing * (count - 1);
    g.preferredHeight_ = h + g.padding.top + g.padding.bottom;
    g.preferredWidth_ = w + g.padding.left + g.padding.right;
  }

  static void place(Node& n, VerticalLayoutGroup& g) {
    Vec2 size = n.rectSize();
    float innerW = size.x - g.padding.left - g.padding.right;
    float innerH = size.y - g.padding.top - g.padding.bottom;
    float stack = g.preferredHeight_ - g.padding.top - g.padding.bottom;
    float y = g.padding.top + std::max(0.f, innerH - stack) * vFrac(g.childAlignment);
    for (auto& ch : n.children()) {
      if (!laidOut(*ch)) continue;
      Vec2 s = ch->rectSize();  // before the anchors change
      RectData& r = ch->rect();
      bool moved = r.anchorMin != Vec2{0, 1} || r.anchorMax != Vec2{0, 1};
      r.anchorMin = r.anchorMax = {0, 1};
      if (g.controlChildHeight) s.y = preferredSize(*ch).y;
      if (g.controlChildWidth) s.x = innerW;
      if (moved || s != r.size) ch->setSize(s);
      float x = g.padding.left + std::max(0.f, innerW - s.x) * hFrac(g.childAlignment);
      Vec3 lp = ch->localPosition();
      float px = x + r.pivot.x * s.x, py = -(y + (1 - r.pivot.y) * s.y);
      if (lp.x != px || lp.y != py) ch->setLocalPosition(Vec3{px, py, lp.z});
      y += s.y + g.spacing;
    }
  }
};

void Ui::layout(Node& root) { LayoutPass::visit(root); }

}  // namespace eng
