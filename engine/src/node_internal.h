#pragma once
// Engine-private access to the lifecycle state of nodes and components.
#include <vector>

#include "engine/node.h"

namespace eng {

struct NodeInternal {
  /// Bumped on every change of what the frame passes walk: a component added, woken,
  /// enabled, disabled or removed, a node activated, deactivated, destroyed, attached,
  /// detached or reordered. The world collects its component list again only after one.
  static inline uint64_t treeVersion = 1;
  static void treeChanged() { ++treeVersion; }
  /// Nodes and components destroyed in this frame, for the world to let go of at the frame's
  /// end (World::flushDestroyed).
  static inline std::vector<NodePtr> destroyedNodes;
  static inline std::vector<Component*> destroyedComponents;
  /// Bumped when a component is added to or removed from this node's list.
  static uint32_t componentsVersion(const Node* n) { return n->componentsVersion_; }
  static void setParent(Node* n, Node* parent) {
    n->parent_ = parent;
    n->refreshActive();
    treeChanged();
  }
  /// Runs awake() and, when active and enabled, onEnable().
  static void wake(Component* c);
  /// Runs onDisable()/onDestroy() as due, exactly once, and marks the component destroyed.
  static void runHooks(Component* c);
  static bool destroyedFlag(const Component* c) { return c->destroyed_; }
  static bool startedFlag(const Component* c) { return c->started_; }
  static void setStarted(Component* c) { c->started_ = true; }
  static void runDestroyHooks(Node* n) { n->runDestroyHooks(); }
  static void detach(Node* n);
  static void removeComponent(Component* c);
  /// Moves a node to world (x, y), keeping its world z, exactly as setWorldPosition(x, y)
  /// does, with its parent's inverse world matrix found by the caller: a system that moves
  /// thousands of children of one parent finds it once. Not read for a node without parent.
  static void setWorldXY(Node* n, Vec2 p, const Affine& parentInverse);
};

}  // namespace eng
