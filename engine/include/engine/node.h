#pragma once
// The node tree: every object of a scene is a Node with ordered children and components.
//
// Lifetime rules
// - Children are owned by their parent; a tree with no parent is owned by whoever holds the
//   shared_ptr (a template instantiation, the scene, a pool). Game code keeps plain Node*
//   while the node is in a scene, and a NodeRef (weak) when it must ask later "does it still
//   exist?".
// - Node::destroy() only marks the subtree; the engine applies it at one point at the end of
//   the frame, so destroying from inside any hook is always safe.
// - A component is "woken" (Component::awake) once its node is live (in the world, or a
//   template instantiation) and active in its hierarchy. A component on an inactive node is
//   created at once but wakes and starts only when its node first becomes active.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace eng {

class Node;
class RenderContext;
using NodePtr = std::shared_ptr<Node>;
using NodeRef = std::weak_ptr<Node>;

/// Base of everything attached to a node. Override only the hooks you need; every hook is
/// called through the error barrier, so an exception ends only that call.
class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  /// Enabling calls onEnable() (and wakes the component if it never woke) when the node is
  /// active in its hierarchy; disabling calls onDisable().
  void setEnabled(bool on);
  /// True when enabled and the node is active in its hierarchy.
  bool isActiveAndEnabled() const;
  bool woken() const { return woken_; }
  bool started() const { return started_; }

  /// When the component is created (its node live and active): once, first of all.
  virtual void awake() {}
  /// Before the component's first frame update: once.
  virtual void start() {}
  // The per-frame hooks (update, fixedUpdate, lateUpdate, onGui): a component that keeps the
  // empty default of one is called there once and then left out, so that thousands of balls
  // and bricks cost the frame passes only what they override.
  /// Every frame, with the scaled frame time in Time::deltaTime().
  virtual void update() { idleHooks_ |= kIdleUpdate; }
  /// Every fixed physics step (Time::fixedDeltaTime()).
  virtual void fixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  /// Every frame after every update() and the tweens.
  virtual void lateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  /// When the component is destroyed: once, and only if it woke.
  virtual void onDestroy() {}
  /// Each time the component becomes active and enabled.
  virtual void onEnable() {}
  /// Each time it stops being active and enabled (before onDestroy on destruction).
  virtual void onDisable() {}
  /// The immediate-mode GUI pass, once per frame after lateUpdate().
  virtual void onGui() { idleHooks_ |= kIdleGui; }
  /// Draws this component's own content; children are drawn after it (above it).
  virtual void render(RenderContext&) {}
  /// Called after the node's children were drawn (to pop clip rects or alpha).
  virtual void renderPost(RenderContext&) {}
  /// Whether this component draws or takes part in drawing; lets the draw walk skip the rest.
  virtual bool isRenderable() const { return false; }
  /// The node was attached to a new parent (rect sizes may have changed).
  virtual void onParentChanged() {}

 protected:
  /// For a base class whose update() only forwards to a hook of its own: it calls this from
  /// that hook's empty default, and update() is left out from then on as well.
  void markUpdateIdle() { idleHooks_ |= kIdleUpdate; }

 private:
  enum : uint8_t { kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4, kIdleGui = 8 };
  friend class Node;
  friend class World;
  friend struct NodeInternal;
  Node* node_ = nullptr;
  bool hooksDone_ = false;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool activeCalled_ = false;  // onEnable was called and onDisable not yet
  uint8_t idleHooks_ = 0;      // the per-frame hooks that turned out empty
};

/// A node's children in order, read as a vector. Taking out one near either end is cheap: the
/// shorter side moves (a pool hands out the first of thousands of idle nodes, a launcher gives
/// back its last balls first).
class ChildList {
 public:
  using value_type = NodePtr;
  using iterator = std::vector<NodePtr>::iterator;
  using const_iterator = std::vector<NodePtr>::const_iterator;
  using reverse_iterator = std::vector<NodePtr>::reverse_iterator;
  using const_reverse_iterator = std::vector<NodePtr>::const_reverse_iterator;

  iterator begin() { return v_.begin() + static_cast<std::ptrdiff_t>(head_); }
  iterator end() { return v_.end(); }
  const_iterator begin() const { return v_.begin() + static_cast<std::ptrdiff_t>(head_); }
  const_iterator end() const { return v_.end(); }
  reverse_iterator rbegin() { return v_.rbegin(); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return v_.rbegin(); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  size_t size() const { return v_.size() - head_; }
  bool empty() const { return v_.size() == head_; }
  NodePtr& operator[](size_t i) { return v_[head_ + i]; }
  const NodePtr& operator[](size_t i) const { return v_[head_ + i]; }
  const NodePtr& front() const { return v_[head_]; }
  const NodePtr& back() const { return v_.back(); }

  void push_back(NodePtr p) { v_.push_back(std::move(p)); }
  void insert(size_t i, NodePtr p) { v_.insert(begin() + static_cast<std::ptrdiff_t>(i), std::move(p)); }
  /// Removes the child at i (the others keep their order); nothing when i is past the end.
  void erase(size_t i);
  /// Removes n when it is among the children.
  void remove(const Node* n) { erase(indexOf(n)); }
  void clear() {
    v_.clear();
    head_ = 0;
  }
  /// The index of n, looked for from both ends at once; size() when it is not there.
  size_t indexOf(const Node* n) const {
    size_t lo = 0, hi = size();
    while (lo < hi) {
      if (v_[head_ + lo].get() == n) return lo;
      --hi;
      if (v_[head_ + hi].get() == n) return hi;
      ++lo;
    }
    return size();
  }

 private:
  std::vector<NodePtr> v_;
  size_t head_ = 0;  // slots before it are empty
};

/// Rectangle data of a UI node. Size is the rectangle's own size when both anchors are equal;
/// when an anchor spans a range of the parent's rectangle, `size` is added to that span
/// (negative shrinks it), as a canvas layout does.
struct RectData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  /// Creates a detached node. Use addChild(create(...)) or Node::createChild.
  static NodePtr create(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  /// Physics layer, 0..31.
  int layer() const { return layer_; }
  void setLayer(int l) {
    if (l != layer_) ++changes_;
    layer_ = l;
  }

  // ---- activity
  bool activeSelf() const { return activeSelf_; }
  /// True when this node and every ancestor are active (kept up to date as flags and parents
  /// change, so asking costs nothing).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Changes activeSelf; components that become active wake (first time) and get onEnable,
  /// components that stop being active get onDisable.
  void setActive(bool on);
  /// True once destroy() was called on it or an ancestor.
  bool destroyed() const { return destroyed_; }

  // ---- tree
  Node* parent() const { return parent_; }
  const ChildList& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  /// Index among the parent's children (0 = drawn first, i.e. below its siblings).
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  /// Attaches `child` (detaching it from its old parent). With keepWorld the child keeps its
  /// world position, rotation and scale; otherwise it keeps its local values.
  Node* addChild(NodePtr child, bool keepWorld = false);
  /// Creates a new child node with that name at the end of the children.
  Node* createChild(std::string name);
  /// Moves this node under `parent` (nullptr detaches it; the caller then owns the returned
  /// pointer). Returns the shared pointer to this node.
  NodePtr setParent(Node* parent, bool keepWorld = false);
  /// The topmost ancestor.
  Node* root();
  /// True when `other` is this node or one of its ancestors.
  bool isChildOf(const Node* other) const;

  /// First direct child with that name, or nullptr.
  Node* findChildDirect(std::string_view name) const;
  /// A path of child names separated by "/" ("Panel/Image/BtnReturn"), from this node down.
  Node* findPath(std::string_view path) const;
  /// First descendant (depth first, children in order, this node excluded) with that name.
  Node* findDeep(std::string_view name) const;

  /// Marks this subtree for destruction at the end of the frame. Safe to call twice.
  void destroy();
  /// Destroys every child.
  void destroyChildren();

  // ---- transform (local values relative to the parent)
  Vec3 localPosition() const { return pos_; }
  void setLocalPosition(Vec3 p) {
    pos_ = p;
    transformChanged();
  }
  void setLocalPosition(float x, float y) {
    pos_.x = x;
    pos_.y = y;
    transformChanged();
  }
  /// Rotation about z, in degrees, counter-clockwise.
  float localRotation() const { return rot_; }
  void setLocalRotation(float deg) {
    rot_ = deg;
    transformChanged();
  }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) {
    scale_ = s;
    transformChanged();
  }
  void setLocalScale(float s) { setLocalScale(Vec3{s, s, s}); }

  /// World position (origin at the screen centre, y up).
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  void setWorldPosition(float x, float y) { setWorldPosition(Vec3{x, y, worldPosition().z}); }
  float worldRotation() const;
  Vec2 worldScale() const;
  /// Maps a point from this node's local space to world space and back.
  Vec2 localToWorld(Vec2 p) const;
  Vec2 worldToLocal(Vec2 p) const;

  // ---- UI rectangle
  bool hasRect() const { return hasRect_; }
  RectData& rect() {
    hasRect_ = true;
    return rect_;
  }
  const RectData& rectData() const { return rect_; }
  /// Sets both anchors to (0,0)..(1,1) with zero insets: the node fills its parent.
  void stretchToParent();
  /// The node's rectangle size in its own units: the design size for a node without rect
  /// data under no rect parent.
  Vec2 rectSize() const;
  void setSize(Vec2 s) {
    rect().size = s;
    transformChanged();
  }
  /// The node's rectangle in world units (axis-aligned; rotation ignored).
  Rect worldRect() const;
  /// Offset of the anchor reference point from the parent's origin, in the parent's units.
  Vec2 anchorOffset() const;

  // ---- components
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  /// First component of exactly or derived from T on this node.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  /// dynamic_cast<T*>(c), remembered per component type: whether a component is a T, and
  /// where the T sits in it, depend on the component's own type alone, so each type pays for
  /// one dynamic_cast and later lookups compare type pointers. The memory is a plain array per
  /// thread (a thread-local with a destructor would register it under the dynamic loader's
  /// lock, and wait there while a library loads); types past its end are cast every time.
  template <class T>
  static T* componentAs(Component* c) {
    struct Seen {
      const std::type_info* type;
      std::ptrdiff_t offset;  // of the T inside the component; kNotOne when it is none
    };
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    static constexpr int kRemembered = 64;
    thread_local Seen seen[kRemembered];
    thread_local int count = 0;
    const std::type_info* type = &typeid(*c);
    char* base = reinterpret_cast<char*>(c);
    for (int i = 0; i < count; ++i)
      if (seen[i].type == type)
        return seen[i].offset == kNotOne ? nullptr : reinterpret_cast<T*>(base + seen[i].offset);
    T* t = dynamic_cast<T*>(c);
    if (count < kRemembered) seen[count++] = {type, t ? reinterpret_cast<char*>(t) - base : kNotOne};
    return t;
  }
  /// On this node, then its descendants depth first. Inactive nodes are skipped unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// On this node, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Removes one component at the end of the frame (onDisable/onDestroy as for a node).
  void destroyComponent(Component* c);

  NodeRef weak() { return weak_from_this(); }

  // ---- engine internals
  /// Marks a detached tree as live and wakes its active components, depth first. Template
  /// instantiation and scene loading call this once the whole tree is built.
  void makeLive();
  bool live() const;
  /// Bumped on every transform change of this node or an ancestor.
  uint32_t transformVersion() const { return tver_; }
  /// Grows with every transform or layer change of any node: while it stands still, no node
  /// has moved.
  static uint64_t changeCount() { return changes_; }
  /// The local-to-world transform (cached; recomputed after a change).
  const Affine& worldMatrix() const;
  Affine localMatrix() const;

 private:
  friend class World;
  friend class Component;
  friend struct NodeInternal;
  explicit Node(std::string name) : name_(std::move(name)) {}
  void attach(std::unique_ptr<Component> c);
  void transformChanged();
  void propagateActive(bool becameActive);
  void wakeTree();
  void markDestroyed();
  void runDestroyHooks();
  void notifyParentChanged();
  /// Recomputes the cached active state of this node and, where it changed, of its subtree.
  void refreshActive();

  std::string name_, tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool liveRoot_ = false;
  bool hasRect_ = false;
  Node* parent_ = nullptr;
  ChildList children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 pos_{};
  float rot_ = 0;
  Vec3 scale_{1, 1, 1};
  RectData rect_{};
  uint32_t tver_ = 0;
  static inline uint64_t changes_ = 0;
  uint32_t componentsVersion_ = 0;  // bumped when a component is added or removed
  mutable bool dirty_ = true;
  mutable Affine world_{};
};

/// Wraps a weak node reference with the "is it still there" test games need.
inline Node* lock(const NodeRef& r) {
  auto p = r.lock();
  return (p && !p->destroyed()) ? p.get() : nullptr;
}

}  // namespace eng
