#pragma once
// Engine-private access to the lifecycle state of nodes and components.
#include "engine/node.h"

namespace eng {

struct NodeInternal {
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
};

}  // namespace eng
