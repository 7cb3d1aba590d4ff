/*
 * Stacks children vertically and fits nodes to their content, in one pass over the groups and
 * fitters that enroll themselves when constructed. The pass sorts them by depth, hands widths down
 * from parent to child, then walks back up: a group is measured, its node fitted, and its children
 * placed. The measured size is kept in the group, where preferredSize picks it up when the
 * parent's turn comes, so deeper nodes have to go first.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/ui/events.h"
#include "kinds.h"

namespace eng {

namespace {
using Kinds = uikind::KindSet<VerticalLayoutGroup, LayoutElement, Text>;

template <class T>
T* liveComponent(const Node& n);
template <>
VerticalLayoutGroup* liveComponent(const Node& n) {
  return Kinds::find<VerticalLayoutGroup>(n);
}
template <>
LayoutElement* liveComponent(const Node& n) {
  return Kinds::find<LayoutElement>(n);
}
template <>
Text* liveComponent(const Node& n) {
  return Kinds::find<Text>(n);
}

bool laidOut(const Node& ch) {
  if (!ch.activeSelf() || ch.destroyed()) return false;
  auto* le = liveComponent<LayoutElement>(ch);
  return !(le && le->ignoreLayout);
}

float hFrac(TextAlign a) {
  switch (a) {
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter:
      return 0.5f;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
      return 1;
    default:
      return 0;
  }
}
float vFrac(TextAlign a) {
  switch (a) {
    case TextAlign::MiddleLeft:
    case TextAlign::MiddleCenter:
    case TextAlign::MiddleRight:
      return 0.5f;
    case TextAlign::LowerLeft:
    case TextAlign::LowerCenter:
    case TextAlign::LowerRight:
      return 1;
    default:
      return 0;
  }
}

// Sets the rectangle's own size so that its full size is `want` on the axes asked.
void setFullSize(Node& n, Vec2 want, bool x, bool y) {
  RectData r = n.rect();  // a node without rect data gets it first: its size then counts
  Vec2 full = n.rectSize();
  // The difference is added because size and full size can differ: with size.x -20 and a full
  // width of 300, wanting 250 gives -20 + (250 - 300) = -70.
  if (x) r.size.x += want.x - full.x;
  if (y) r.size.y += want.y - full.y;
  if (r.size.x != n.rectData().size.x || r.size.y != n.rectData().size.y) n.setSize(r.size);
}
}  // namespace

// Later steps override earlier ones: the current size, then a group's or text's measure, then a
// LayoutElement axis by axis, where a negative value means not set. A group answers from its last
// measure, so it must be measured before its parent asks.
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

namespace {

// Every layout group and fitter that exists: the pass visits only them, not the whole tree.
std::vector<Component*>& registry() {
  // Plain pointers that own nothing: the constructors enroll and the destructors leave, so an
  // entry lasts as long as its component.
  static std::vector<Component*> v;
  return v;
}
void enroll(Component* c) { registry().push_back(c); }
void leave(Component* c) { std::erase(registry(), c); }
}  // namespace

struct LayoutPass {
  struct Item {
    Node* node;
    int depth;
    VerticalLayoutGroup* group;
    ContentSizeFitter* fitter;
  };
  struct Child {
    Node* node;
    Vec2 preferred;
  };

  static void run(Node& root) {
    std::vector<Item> items;
    for (Component* c : registry()) {
      Node* n = c->node();
      if (!c->enabled() || !n || n->destroyed() || !n->isChildOf(&root) || !n->activeInHierarchy()) continue;
      auto it = std::find_if(items.begin(), items.end(), [n](const Item& i) { return i.node == n; });
      // One item per node, so a group and a fitter on the same node share one turn.
      if (it == items.end()) {
        int depth = 0;
        for (Node* p = n->parent(); p; p = p->parent()) ++depth;
        items.push_back({n, depth, nullptr, nullptr});
        it = items.end() - 1;
      }
      if (auto* g = dynamic_cast<VerticalLayoutGroup*>(c)) it->group = g;
      if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) it->fitter = f;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    // Widths go down first: a label's height depends on its width.
    for (Item& i : items)
      if (i.group && i.group->controlChildWidth) {
        // A node 100 wide with padding 10 and 10 gives its children 80. Parents come first in
        // items, so a nested group reads the width it has just been given.
        float w = std::max(0.f, i.node->rectSize().x - i.group->padding.left - i.group->padding.right);
        for (auto& ch : i.node->children())
          if (laidOut(*ch)) setFullSize(*ch, {w, 0}, true, false);
      }
    // Heights come up: nested groups and labels are measured before their parents.
    std::vector<Child> kids;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      Node& n = *it->node;
      kids.clear();
      if (it->group) {
        for (auto& ch : n.children())
          if (laidOut(*ch)) kids.push_back({ch.get(), preferredSize(*ch)});
        measure(*it->group, kids);
      }
      // Has to sit between measure and place: the fitter needs the fresh measure, and place needs
      // the node's final size.
      if (ContentSizeFitter* f = it->fitter) {
        bool x = f->horizontalFit == ContentSizeFitter::Fit::PreferredSize;
        bool y = f->verticalFit == ContentSizeFitter::Fit::PreferredSize;
        if (x || y) setFullSize(n, preferredSize(n), x, y);
      }
      if (it->group) place(n, *it->group, kids);
    }
  }

  static void measure(VerticalLayoutGroup& g, const std::vector<Child>& kids) {
    float h = 0, w = 0;
    for (const Child& k : kids) {
      h += g.controlChildHeight ? k.preferred.y : k.node->rectSize().y;
      w = std::max(w, k.preferred.x);
    }
    // Spacing lies only between children, and the test keeps size() - 1 from wrapping round when
    // there are none. Heights 20, 30 and 10 with spacing 5 and padding 8 + 8 give 60 + 10 + 16 =
    // 86.
    if (kids.size() > 1) h += g.spacing * static_cast<float>(kids.size() - 1);
    g.preferredHeight_ = h + g.padding.top + g.padding.bottom;
    g.preferredWidth_ = w + g.padding.left + g.padding.right;
  }

  static void place(Node& n, VerticalLayoutGroup& g, const std::vector<Child>& kids) {
    Vec2 size = n.rectSize();
    float innerW = size.x - g.padding.left - g.padding.right;
    float innerH = size.y - g.padding.top - g.padding.bottom;
    float stack = g.preferredHeight_ - g.padding.top - g.padding.bottom;
    // With 200 inside and a stack of 120, middle alignment starts 40 lower. A stack that is too
    // tall has no spare space and runs out at the bottom.
    float y = g.padding.top + std::max(0.f, innerH - stack) * vFrac(g.childAlignment);
    for (const Child& k : kids) {
      Node* ch = k.node;
      Vec2 s = ch->rectSize();  // before the anchors change
      RectData& r = ch->rect();
      bool moved = r.anchorMin != Vec2{0, 1} || r.anchorMax != Vec2{0, 1};
      // With both anchors on one point, size is the full size, so s has to be written whenever
      // they moved.
      r.anchorMin = r.anchorMax = {0, 1};
      if (g.controlChildHeight) s.y = k.preferred.y;
      if (g.controlChildWidth) s.x = innerW;
      if (moved || s != r.size) ch->setSize(s);
      float x = g.padding.left + std::max(0.f, innerW - s.x) * hFrac(g.childAlignment);
      Vec3 lp = ch->localPosition();
      // The stack counts down from the top while local y goes up, hence the minus: y 10, height 40
      // and pivot 0.5 give -(10 + 20) = -30.
      float px = x + r.pivot.x * s.x, py = -(y + (1 - r.pivot.y) * s.y);
      if (lp.x != px || lp.y != py) ch->setLocalPosition(Vec3{px, py, lp.z});
      y += s.y + g.spacing;
    }
  }
};

VerticalLayoutGroup::VerticalLayoutGroup() { enroll(this); }
VerticalLayoutGroup::~VerticalLayoutGroup() { leave(this); }
ContentSizeFitter::ContentSizeFitter() { enroll(this); }
ContentSizeFitter::~ContentSizeFitter() { leave(this); }

void Ui::layout(Node& root) { LayoutPass::run(root); }

}  // namespace eng
