// Pointer raycast and event delivery for UI nodes.
#include "engine/ui/events.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/imgui_layer.h"
#include "engine/input.h"
#include "engine/render.h"
#include "kinds.h"

namespace eng {

namespace {

using Kinds = uikind::KindSet<Image, Text, CanvasGroup, RectMask>;

bool live(const Component* c) { return c && c->enabled() && c->woken(); }

// A node without a live Image or Text that accepts the pointer is not hit itself, though its
// children can be.
bool takesPointer(const Node* n) {
  for (auto& c : n->components()) {
    uint8_t k = Kinds::of(c.get());
    if (!(k & (Kinds::bit<Image>() | Kinds::bit<Text>())) || !live(c.get())) continue;
    if ((k & Kinds::bit<Image>()) && static_cast<const Image*>(c.get())->raycastTarget) return true;
    if ((k & Kinds::bit<Text>()) && static_cast<const Text*>(c.get())->raycastTarget) return true;
  }
  return false;
}

// The point lies in the node's own rectangle (in its local space, so rotation counts).
bool insideRect(const Node* n, Vec2 p) {
  Vec2 s = n->rectSize();
  Vec2 pv = n->hasRect() ? n->rectData().pivot : Vec2{0.5f, 0.5f};
  Vec2 l = n->worldToLocal(p);
  // The local origin is the pivot: a size of 100 by 40 with the pivot in the middle spans -50 to
  // 50 and -20 to 20. The edges count as inside.
  float x0 = -pv.x * s.x, y0 = -pv.y * s.y;
  return l.x >= x0 && l.x <= x0 + s.x && l.y >= y0 && l.y <= y0 + s.y;
}

// Searches depth first, the last child before earlier ones and children before their parent. A
// group that doesn't block raycasts, or a mask the point is outside of, shuts out the whole
// subtree. Without a mask, a child that sticks out of its parent's rectangle can still be hit.
Node* hitIn(Node* n, Vec2 p) {
  if (!n->activeSelf() || n->destroyed()) return nullptr;
  for (auto& c : n->components()) {
    uint8_t k = Kinds::of(c.get());
    if (!(k & (Kinds::bit<CanvasGroup>() | Kinds::bit<RectMask>())) || !live(c.get())) continue;
    if ((k & Kinds::bit<CanvasGroup>()) && !static_cast<const CanvasGroup*>(c.get())->blocksRaycasts) return nullptr;
    if ((k & Kinds::bit<RectMask>()) && !insideRect(n, p)) return nullptr;
  }
  auto& ch = n->children();
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if (Node* h = hitIn(it->get(), p)) return h;
  if (takesPointer(n) && insideRect(n, p)) return n;
  return nullptr;
}

template <class H>
bool hasHandler(const Node* n) {
  for (auto& c : n->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first node from `from` up that handles H.
template <class H>
Node* handlerNode(Node* from) {
  for (Node* n = from; n; n = n->parent())
    if (hasHandler<H>(n)) return n;
  return nullptr;
}

// Calls every enabled H on node n. Collected first: a handler may add or remove components.
template <class H, class F>
void sendTo(Node* n, const char* where, F&& call) {
  if (!n) return;
  std::vector<H*> hs;
  for (auto& c : n->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) hs.push_back(h);
  for (H* h : hs) guardCall(where, [&] { call(*h); });
}

}  // namespace

// One group switched off anywhere from the node up to the root is enough to refuse.
bool groupsAllowInteraction(const Node* n) {
  // Every widget asks this each frame.
  for (; n; n = n->parent())
    if (auto* g = Kinds::find<CanvasGroup>(*n); g && !g->interactable) return false;
  return true;
}

// Every push needs the pop in renderPost, or the clip would stay on for what is drawn later.
void RectMask::render(RenderContext& rc) { rc.pushClip(node()->worldRect()); }
void RectMask::renderPost(RenderContext& rc) { rc.popClip(); }

Ui& Ui::install() {
  World& w = World::get();
  if (Ui* u = w.system<Ui>()) return *u;
  auto u = std::make_unique<Ui>();
  // Taken before the move, which leaves u empty.
  Ui* raw = u.get();
  w.addSystem(std::move(u));
  return *raw;
}

Node* Ui::raycast(Vec2 p) {
  World& w = World::get();
  // The persistent nodes are drawn after the scene, so they are on top.
  if (Node* h = hitIn(&w.persistentRoot(), p)) return h;
  return hitIn(&w.sceneRoot(), p);
}

void Ui::beginFrame() {
  for (const PointerEvent& ev : Input::pointerEvents()) handle(ev);
}

void Ui::afterUpdate() {
  layout(World::get().sceneRoot());
  layout(World::get().persistentRoot());
}

// A release that arrives after this finds no press held and is ignored. A press captured by the
// immediate-mode GUI is left alone and still lasts until its release.
void Ui::sceneUnloading() {
  hover_.clear();
  press_.reset();
  drag_.reset();
  held_ = dragging_ = false;
}

// Compares the chain of nodes from the old hit to the root with the new one, and tells only those
// that differ: going from one child to its sibling, the first exits, the second enters and the
// parent hears nothing. Exits run from the inside out, enters from the outside in.
void Ui::updateHover(Node* hit, PointerEventData& d) {
  std::vector<Node*> now;
  for (Node* n = hit; n; n = n->parent()) now.push_back(n);
  std::vector<Node*> before;
  for (auto& r : hover_)
    if (Node* n = lock(r)) before.push_back(n);
  for (Node* n : before)
    if (std::find(now.begin(), now.end(), n) == now.end())
      sendTo<PointerExitHandler>(n, "Ui.onPointerExit", [&](PointerExitHandler& h) { h.onPointerExit(d); });
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (std::find(before.begin(), before.end(), *it) == before.end())
      sendTo<PointerEnterHandler>(*it, "Ui.onPointerEnter", [&](PointerEnterHandler& h) { h.onPointerEnter(d); });
  hover_.clear();
  for (Node* n : now) hover_.push_back(n->weak());
}

void Ui::handle(const PointerEvent& ev) {
  PointerEventData d;
  d.position = ev.pos;
  d.delta = ev.pos - lastPos_;
  d.pressPosition = pressPos_;
  // Updated before the GUI can take the event, so the next delta does not jump by the distance
  // covered there.
  lastPos_ = ev.pos;

  // A press that starts over the immediate-mode GUI is its own until the release.
  if (ev.type == PointerEvent::Down && !held_ && ImGuiLayer::wantsPointer(ev.pos)) {
    capturedByGui_ = true;
    return;
  }
  if (capturedByGui_) {
    // The release is swallowed too, so no node sees an up without its down.
    if (ev.type == PointerEvent::Up) capturedByGui_ = false;
    return;
  }

  Node* hit = raycast(ev.pos);
  d.hit = hit;
  updateHover(hit, d);

  switch (ev.type) {
    case PointerEvent::Down: {
      if (held_) break;  // a second down without an up: keep the first press
      held_ = true;
      dragging_ = false;
      pressPos_ = d.pressPosition = ev.pos;
      // A node that handles the down comes first, and the nearest click handler is only the
      // fallback. If the press goes to a node without a click handler, no click follows, even with
      // a clickable parent.
      Node* p = handlerNode<PointerDownHandler>(hit);
      sendTo<PointerDownHandler>(p, "Ui.onPointerDown", [&](PointerDownHandler& h) { h.onPointerDown(d); });
      if (!p) p = handlerNode<PointerClickHandler>(hit);
      // Held weakly, because the node may be destroyed before the release.
      press_ = p ? p->weak() : NodeRef{};
      Node* dr = handlerNode<DragHandler>(hit);
      drag_ = dr ? dr->weak() : NodeRef{};
      // Kept for the whole press, since every event starts with fresh data.
      useThreshold_ = d.useDragThreshold;
      break;
    }
    case PointerEvent::Move: {
      if (!held_) break;
      Node* dr = lock(drag_);
      // Measured from the press, not the previous event, so slow movement adds up. Once dragging,
      // it is not tested again.
      if (dr && !dragging_ && (!useThreshold_ || (ev.pos - pressPos_).length() >= kDragThreshold)) {
        dragging_ = true;
        Node* p = lock(press_);
        if (p && p != dr) {  // the drag belongs to an outer node: the press is over
          d.pressed = p;
          sendTo<PointerUpHandler>(p, "Ui.onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(d); });
          press_.reset();
        }
        d.pressed = lock(press_);
        // Locked again because the up handler may have removed the node.
        dr = lock(drag_);
        sendTo<BeginDragHandler>(dr, "Ui.onBeginDrag", [&](BeginDragHandler& h) { h.onBeginDrag(d); });
      }
      // The move that begins a drag also delivers its first onDrag.
      if (dragging_ && (dr = lock(drag_))) {
        d.pressed = lock(press_);
        sendTo<DragHandler>(dr, "Ui.onDrag", [&](DragHandler& h) { h.onDrag(d); });
      }
      break;
    }
    case PointerEvent::Up: {
      if (!held_) break;
      held_ = false;
      Node* p = lock(press_);
      d.pressed = p;
      if (p) {
        sendTo<PointerUpHandler>(p, "Ui.onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(d); });
        p = lock(press_);
        hit = raycast(ev.pos);  // the up handler may have changed the tree
        d.hit = hit;
        // A click needs the release over the pressed node or something inside it with no click
        // handler of its own in between. Sliding off a button before letting go gives it the up
        // but no click.
        if (p && handlerNode<PointerClickHandler>(hit) == p)
          sendTo<PointerClickHandler>(p, "Ui.onPointerClick", [&](PointerClickHandler& h) { h.onPointerClick(d); });
      }
      // Comes after the up and the click. A node that was both pressed and dragged can thus get a
      // click before its drag ends.
      if (dragging_)
        if (Node* dr = lock(drag_))
          sendTo<EndDragHandler>(dr, "Ui.onEndDrag", [&](EndDragHandler& h) { h.onEndDrag(d); });
      dragging_ = false;
      press_.reset();
      drag_.reset();
      break;
    }
  }
}

}  // namespace eng
