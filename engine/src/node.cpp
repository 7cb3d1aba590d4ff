/*
 * Implements the scene tree: component hooks, parent and child links, deferred destruction, and 2D
 * transforms with anchored rectangles. A node's components get hooks only while its root is live
 * and it and its ancestors are active; attaching, reparenting and activity changes compare that
 * state before and after and pass a difference down the subtree. Destroying marks nodes and
 * components at once and queues them, while their hooks run later. Transform edits mark the
 * subtree dirty, and world matrices are rebuilt when next asked for.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/render.h"
#include "node_internal.h"

namespace eng {

// ---------------------------------------------------------------- Component

Component::~Component() = default;

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy(); }

// Off the live, active tree only the flag changes; the hooks follow when the node becomes active
// there. activeCalled_ pairs the hooks: onDisable runs only after an onEnable, and neither runs
// twice in a row.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  NodeInternal::treeChanged();
  if (!node_ || destroyed_ || !node_->live() || !node_->activeInHierarchy()) return;
  if (on) {
    if (!woken_) {
      NodeInternal::wake(this);
    } else if (!activeCalled_) {
      // Set before the hook runs, so a hook that calls back into this component does not start
      // onEnable again.
      activeCalled_ = true;
      guardCall("Component.onEnable", [&] { onEnable(); });
    }
  } else if (activeCalled_) {
    activeCalled_ = false;
    guardCall("Component.onDisable", [&] { onDisable(); });
  }
}

void NodeInternal::wake(Component* c) {
  c->woken_ = true;
  treeChanged();
  guardCall("Component.awake", [&] { c->awake(); });
  // awake() may have disabled or destroyed the component, switched its node off, or toggled the
  // component so that onEnable already ran, so each of these is checked again.
  if (c->enabled_ && !c->destroyed_ && !c->activeCalled_ && c->node_->activeInHierarchy()) {
    c->activeCalled_ = true;
    guardCall("Component.onEnable", [&] { c->onEnable(); });
  }
}

void NodeInternal::runHooks(Component* c) {
  if (c->activeCalled_) {
    c->activeCalled_ = false;
    guardCall("Component.onDisable", [&] { c->onDisable(); });
  }
  // A component that never woke gets no onDestroy. hooksDone_ makes a second pass harmless, such
  // as the one from the node's destructor after the hooks have already run.
  if (c->woken_ && !c->hooksDone_) {
    c->hooksDone_ = true;
    guardCall("Component.onDestroy", [&] { c->onDestroy(); });
  }
  c->hooksDone_ = true;
  c->destroyed_ = true;
  treeChanged();
}

// ---------------------------------------------------------------- Node

void ChildList::erase(size_t i) {
  const size_t n = size();
  if (i >= n) return;
  // Moves the shorter side. Erasing index 2 of 10 shifts children 0 and 1 up one slot and advances
  // head_, rather than moving the seven behind it.
  if (i < n / 2) {
    auto first = begin();
    std::move_backward(first, first + static_cast<std::ptrdiff_t>(i), first + static_cast<std::ptrdiff_t>(i) + 1);
    v_[head_].reset();  // the child taken out when it was the first
    ++head_;
    // Give the empty front back once it is half of the storage.
    if (head_ >= 32 && 2 * head_ >= v_.size()) {
      v_.erase(v_.begin(), v_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  } else {
    v_.erase(begin() + static_cast<std::ptrdiff_t>(i));
  }
}

NodePtr Node::create(std::string name) { return NodePtr(new Node(std::move(name))); }

Node::~Node() {
  runDestroyHooks();
  // A child may be held elsewhere and outlive this node, so its parent pointer is cleared before
  // it can dangle.
  for (auto& ch : children_) NodeInternal::setParent(ch.get(), nullptr);
}

void Node::refreshActive() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below depends only on this flag
  activeInHierarchy_ = now;
  for (auto& ch : children_) ch->refreshActive();
}

// Only the root's liveRoot_ counts; the flag of a node with a parent is not consulted.
bool Node::live() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->liveRoot_;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

bool Node::isChildOf(const Node* other) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == other) return true;
  return false;
}

// Expects the activeInHierarchy_ flags to be up to date already. The loops go by index because a
// hook may add components or children, which would invalidate iterators.
void Node::propagateActive(bool becameActive) {
  // Components first, then the children whose own flag lets the change through.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (becameActive) {
      if (!c->woken_) {
        NodeInternal::wake(c);
      } else if (c->enabled_ && !c->activeCalled_) {
        c->activeCalled_ = true;
        guardCall("Component.onEnable", [&] { c->onEnable(); });
      }
    } else if (c->activeCalled_) {
      c->activeCalled_ = false;
      guardCall("Component.onDisable", [&] { c->onDisable(); });
    }
    // A hook may have deactivated this node again; stop waking the rest if so.
    if (becameActive && !activeInHierarchy()) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // The copy keeps the child alive if one of its hooks removes it from this node.
    NodePtr ch = children_[i];
    if (ch->activeSelf_ && !ch->destroyed_) ch->propagateActive(becameActive);
  }
}

void Node::setActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  // The flags of the whole subtree are settled before any hook runs, so hooks see the final state.
  // Under an inactive parent the result stays false and no hook is called.
  refreshActive();
  NodeInternal::treeChanged();
  bool now = activeInHierarchy();
  if (was != now && live() && !destroyed_) propagateActive(now);
}

void Node::makeLive() {
  if (parent_) return;  // already part of a tree; liveness comes from its root
  liveRoot_ = true;
  if (activeInHierarchy()) propagateActive(true);
}

// Takes ownership. Waking comes last, so awake() already finds the component on its node; on an
// inactive or non-live node it waits until propagateActive reaches it.
void Node::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  NodeInternal::treeChanged();
  if (!destroyed_ && live() && activeInHierarchy()) NodeInternal::wake(raw);
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  const auto& v = parent_->children_;
  const size_t i = v.indexOf(this);
  return i < v.size() ? static_cast<int>(i) : -1;
}

void Node::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  int cur = siblingIndex();
  if (cur < 0) return;
  NodePtr self = v[static_cast<size_t>(cur)];
  v.erase(static_cast<size_t>(cur));
  // The range is that of the list without this node. With A, B, C, moving A to 3 leaves two
  // entries, clamps to 2 and gives B, C, A; setAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(static_cast<size_t>(index), self);
  NodeInternal::treeChanged();
}

void Node::setAsLastSibling() {
  if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Node* Node::addChild(NodePtr child, bool keepWorld) {
  if (!child) return nullptr;
  // isChildOf counts the node itself, so adding a node to itself is refused too. A cycle would
  // make every walk up the parents endless.
  if (isChildOf(child.get())) throw Error("cannot make node \"" + child->name_ + "\" a child of its own subtree");
  Vec3 wpos{};
  float wrot = 0;
  Vec2 wscale{};
  if (keepWorld) {
    wpos = child->worldPosition();
    wrot = child->worldRotation();
    wscale = child->worldScale();
  }
  // Read before the old link is cut, because liveness comes from the old root. A move between two
  // live, active places then calls no enable or disable hooks.
  bool wasLiveActive = child->live() && child->activeInHierarchy();
  if (child->parent_) child->parent_->children_.remove(child.get());
  child->liveRoot_ = false;
  children_.push_back(child);
  NodeInternal::setParent(child.get(), this);
  if (keepWorld) {
    Vec2 ps = worldScale();
    float prot = worldRotation();
    child->rot_ = wrot - prot;
    // A world scale of 2 under a parent of 4 becomes 0.5 locally. A zero parent scale cannot be
    // divided out, so the world value is kept as the local one.
    child->scale_.x = ps.x != 0 ? wscale.x / ps.x : wscale.x;
    child->scale_.y = ps.y != 0 ? wscale.y / ps.y : wscale.y;
    child->transformChanged();
    child->setWorldPosition(wpos);
  } else {
    child->transformChanged();
  }
  child->notifyParentChanged();
  bool nowLiveActive = child->live() && child->activeInHierarchy();
  if (wasLiveActive != nowLiveActive && !child->destroyed_) child->propagateActive(nowLiveActive);
  return child.get();
}

void Node::notifyParentChanged() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->destroyed_) guardCall("Component.onParentChanged", [&] { components_[i]->onParentChanged(); });
}

Node* Node::createChild(std::string name) { return addChild(create(std::move(name))); }

NodePtr Node::setParent(Node* parent, bool keepWorld) {
  // The parent's list may hold the last other reference; this one keeps the node alive through the
  // move.
  NodePtr self = shared_from_this();
  if (parent) {
    parent->addChild(self, keepWorld);
  } else if (parent_) {
    bool wasLive = live();
    Vec3 wpos = worldPosition();
    parent_->children_.remove(this);
    NodeInternal::setParent(this, nullptr);
    // The node is now its own root, so it must carry the liveness it had through the old one.
    liveRoot_ = wasLive;
    if (keepWorld) pos_ = wpos;
    transformChanged();
  }
  return self;
}

Node* Node::findChildDirect(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Empty parts are skipped, so "/a//b/" finds the same node as "a/b". A path with no names in it
// gives null, not this node.
Node* Node::findPath(std::string_view path) const {
  const Node* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) cur = cur->findChildDirect(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(cur == this ? nullptr : cur);
}

// Depth first: a match anywhere below the first child wins over the second child itself.
Node* Node::findDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* f = c->findDeep(name)) return f;
  }
  return nullptr;
}

void Node::markDestroyed() {
  if (!destroyed_) NodeInternal::treeChanged();
  destroyed_ = true;
  for (auto& ch : children_) ch->markDestroyed();
}

// The queue holds a shared reference, so the node survives until its hooks have run. A node
// already marked, also through an ancestor, is not queued again.
void Node::destroy() {
  if (destroyed_) return;
  markDestroyed();
  NodeInternal::destroyedNodes.push_back(shared_from_this());
}

void Node::destroyChildren() {
  auto copy = children_;
  for (auto& c : copy) c->destroy();
}

void Node::destroyComponent(Component* c) {
  if (!c || c->node_ != this || c->destroyed_) return;
  c->destroyed_ = true;
  NodeInternal::treeChanged();  // hidden from lookups at once; hooks run at the flush
  NodeInternal::destroyedComponents.push_back(c);
}

// A node's own components finish before those of its children.
void Node::runDestroyHooks() {
  for (size_t i = 0; i < components_.size(); ++i) NodeInternal::runHooks(components_[i].get());
  for (size_t i = 0; i < children_.size(); ++i) {
    NodePtr ch = children_[i];
    ch->destroyed_ = true;
    ch->runDestroyHooks();
  }
}

// ---------------------------------------------------------------- transform

void Node::transformChanged() {
  dirty_ = true;
  ++tver_;
  ++changes_;
  for (auto& c : children_) c->transformChanged();
}

// Scales, then rotates by rot_ in degrees, then moves. At 90 degrees with scale (2, 1), the local
// x axis becomes (0, 2) and the y axis (-1, 0).
Affine Node::localMatrix() const {
  float rad = rot_ * 3.14159265358979f / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  Vec2 t{pos_.x, pos_.y};
  if (hasRect_ && parent_) t += anchorOffset();
  return Affine{cs * scale_.x, sn * scale_.x, -sn * scale_.y, cs * scale_.y, t.x, t.y};
}

const Affine& Node::worldMatrix() const {
  if (dirty_) {
    Affine l = localMatrix();
    // Asking the parent first refreshes any dirty ancestors on the way up.
    world_ = parent_ ? parent_->worldMatrix() * l : l;
    dirty_ = false;
  }
  return world_;
}

Vec3 Node::worldPosition() const {
  const Affine& m = worldMatrix();
  float z = pos_.z;
  // The matrix is 2D, so z is simply the sum of the local values up to the root, untouched by
  // scale or rotation.
  for (const Node* n = parent_; n; n = n->parent_) z += n->pos_.z;
  return {m.tx, m.ty, z};
}

void Node::setWorldPosition(Vec3 p) {
  Vec2 local{p.x, p.y};
  float z = p.z;
  if (parent_) {
    Affine inv = parent_->worldMatrix().inverse();
    local = inv.apply(local);
    for (const Node* n = parent_; n; n = n->parent_) z -= n->pos_.z;
  }
  // localMatrix() adds the anchor offset back, so pos_ has to be stored without it.
  if (hasRect_ && parent_) local -= anchorOffset();
  pos_ = {local.x, local.y, z};
  transformChanged();
}

// Lets a caller that places many children of one parent invert its matrix once. parentInverse must
// belong to the parent's current world matrix; for a root it is ignored.
void NodeInternal::setWorldXY(Node* n, Vec2 p, const Affine& parentInverse) {
  // The world z as worldPosition() gives it, then taken back to local as setWorldPosition does.
  float z = n->pos_.z;
  for (const Node* q = n->parent_; q; q = q->parent_) z += q->pos_.z;
  Vec2 local = p;
  if (n->parent_) {
    local = parentInverse.apply(local);
    for (const Node* q = n->parent_; q; q = q->parent_) z -= q->pos_.z;
  }
  if (n->hasRect_ && n->parent_) local -= n->anchorOffset();
  n->pos_ = {local.x, local.y, z};
  n->transformChanged();
}

float Node::worldRotation() const {
  float r = 0;
  for (const Node* n = this; n; n = n->parent_) r += n->rot_;
  return r;
}

Vec2 Node::worldScale() const {
  Vec2 s{1, 1};
  for (const Node* n = this; n; n = n->parent_) {
    s.x *= n->scale_.x;
    s.y *= n->scale_.y;
  }
  return s;
}

Vec2 Node::localToWorld(Vec2 p) const { return worldMatrix().apply(p); }
Vec2 Node::worldToLocal(Vec2 p) const { return worldMatrix().inverse().apply(p); }

void Node::stretchToParent() {
  RectData& r = rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {0, 0};
  r.pivot = {0.5f, 0.5f};
  pos_.x = pos_.y = 0;
  transformChanged();
}

// Without a rect of its own a node passes its parent's size on. Under a parent 720 wide, anchors 0
// and 1 with size -40 give 680, while equal anchors give the size alone.
Vec2 Node::rectSize() const {
  Vec2 ps = parent_ ? parent_->rectSize() : Vec2{kDesignWidth, kDesignHeight};
  if (!hasRect_) return ps;
  const RectData& r = rect_;
  return {(r.anchorMax.x - r.anchorMin.x) * ps.x + r.size.x, (r.anchorMax.y - r.anchorMin.y) * ps.y + r.size.y};
}

Vec2 Node::anchorOffset() const {
  if (!parent_) return {};
  Vec2 ps = parent_->rectSize();
  Vec2 pp = parent_->hasRect_ ? parent_->rect_.pivot : Vec2{0.5f, 0.5f};
  const RectData& r = rect_;
  float fx = r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x;
  float fy = r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y;
  return {(fx - pp.x) * ps.x, (fy - pp.y) * ps.y};
}

Rect Node::worldRect() const {
  Vec2 s = rectSize();
  Vec2 pv = hasRect_ ? rect_.pivot : Vec2{0.5f, 0.5f};
  Vec2 ll{-pv.x * s.x, -pv.y * s.y};
  Vec2 a = localToWorld(ll), b = localToWorld(ll + s);
  Vec2 c = localToWorld({ll.x + s.x, ll.y}), d = localToWorld({ll.x, ll.y + s.y});
  // All four corners count, because rotation can make any of them the outermost; a 100 by 50 rect
  // turned 90 degrees gives a box 50 by 100.
  float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
