#pragma once
// Process-wide singletons of the platform components: GlobalObject<T>::Instance() creates
// the T on first use, calls its Init() and hands it to GlobalObjectManager, which keeps it
// (and any node it was given) until GlobalObjectManager::Release().
#include <memory>
#include <vector>

#include "engine/node.h"

class IGlobalObject {
 public:
  virtual ~IGlobalObject() = default;
  virtual void Active() = 0;
  /// Lets go of the object: the next Instance() of its class creates a new one.
  virtual void Release() = 0;
};

class GlobalObjectManager {
 public:
  /// Keeps `go` until Release().
  static void Retain(std::shared_ptr<IGlobalObject> go);
  /// Moves `go` to the nodes that survive scene loads and keeps it until Release().
  static void Retain(eng::Node* go);
  /// Calls Release() on every kept object in the order they were kept, destroys every kept
  /// node that still exists, forgets both lists and drops cached assets nothing else uses.
  static void Release();
  /// Stops keeping `go` (an object released on its own): a later Release() does not release
  /// it a second time. `go` may be destroyed by this call.
  static void Forget(const IGlobalObject* go);
  /// Drops cached assets; those still shown elsewhere stay alive with their users.
  static void ResourcesCleanUp();

  static size_t retainedObjectCount() { return _globalObjects.size(); }

 private:
  static inline std::vector<std::shared_ptr<IGlobalObject>> _globalObjects;
  static inline std::vector<eng::NodeRef> _gameObjects;
};

/// Base of a lazily created singleton T (T derives from GlobalObject<T> and has a
/// no-argument constructor; make GlobalObject<T> a friend when it is private).
template <class T>
class GlobalObject : public IGlobalObject {
 public:
  /// The one T, created on first use: stored, Init() called, then retained.
  static T& Instance() {
    if (!_instance) {
      std::shared_ptr<T> made(new T());
      _instance = made;
      made->Init();
      GlobalObjectManager::Retain(std::static_pointer_cast<IGlobalObject>(made));
    }
    return *_instance;
  }
  /// Called once, right after the instance is created.
  virtual void Init() {}
  void Active() override {}
  void Release() override {
    _instance.reset();
    GlobalObjectManager::Forget(this);  // last: it may destroy this object
  }

 protected:
  static inline std::shared_ptr<T> _instance;
};
