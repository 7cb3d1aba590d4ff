/*
 * Holds two static lists, shared owners of singleton objects and weak references to scene nodes,
 * and empties both in one sweep that the process-state hook runs at the platform stage. Objects
 * are released first, then surviving nodes are destroyed, then the asset cache is cleared.
 */
#include "platform/global_object.h"

#include "engine/process_state.h"
#include "engine/resources.h"
#include "engine/world.h"

void GlobalObjectManager::Retain(std::shared_ptr<IGlobalObject> go) {
  if (go) _globalObjects.push_back(std::move(go));
}

void GlobalObjectManager::Retain(eng::Node* go) {
  if (!go) return;
  eng::World::get().dontDestroyOnLoad(go);
  _gameObjects.push_back(go->weak());
}

void GlobalObjectManager::Forget(const IGlobalObject* go) {
  std::shared_ptr<IGlobalObject> last;  // destroyed after the list is consistent again
  for (auto it = _globalObjects.begin(); it != _globalObjects.end(); ++it)
    if (it->get() == go) {
      last = std::move(*it);
      _globalObjects.erase(it);
      break;
    }
}

void GlobalObjectManager::Release() {
  // Take the lists first: a Release() may retain again (a new instance of its class).
  auto objects = std::move(_globalObjects);
  auto nodes = std::move(_gameObjects);
  _globalObjects.clear();
  _gameObjects.clear();
  // The local list still owns each object, so one whose Release() drops its own instance lives on
  // through the call.
  for (auto& o : objects) o->Release();
  // The references are weak: a node already gone fails to lock and is skipped.
  for (auto& ref : nodes)
    if (auto n = ref.lock(); n && !n->destroyed()) n->destroy();
  ResourcesCleanUp();
}

void GlobalObjectManager::ResourcesCleanUp() { eng::Resources::clearCache(); }

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"global objects", eng::ResetStage::Platform, eng::Lifetime::Process, [] { GlobalObjectManager::Release(); }});
}  // namespace
