/*
 * Holds the two live trees, one for the current scene and one that outlasts scene changes, and
 * runs the passes of a frame over their components. Each pass first calls collectAll, which
 * rebuilds the shared lists only when the tree version has moved; as the lists can be older than a
 * component's state, the passes check that state again before calling a hook. Destroyed objects
 * wait in queues and scene loads in pendingScene_, and endFrame carries out both, so ordinary
 * passes do not lose the tree under them.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "node_internal.h"

namespace eng {

void NodeInternal::detach(Node* n) {
  if (!n->parent_) return;
  // The parent's list may hold the last owner, so callers keep a shared pointer to n across this
  // call.
  n->parent_->children_.remove(n);
  setParent(n, nullptr);
}

void NodeInternal::removeComponent(Component* c) {
  Node* n = c->node_;
  // Hooks run before the erase, which gives up the component's owner. The search comes after them
  // because a hook may change the list.
  runHooks(c);
  auto& v = n->components_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == c) {
      v.erase(v.begin() + static_cast<long>(i));
      break;
    }
  ++n->componentsVersion_;
  // Makes the next collectAll rebuild, or the frame lists would go on holding a pointer to the
  // removed component.
  treeChanged();
}

World& World::get() {
  static World w;
  return w;
}

World::World() { reset(); }

void World::reset() {
  // Run every destroy hook while the rest of the engine is still alive.
  if (sceneRoot_) NodeInternal::runDestroyHooks(sceneRoot_.get());
  // Both roots are null when the constructor calls this. The queues are cleared only after the
  // hooks, which may still add to them.
  if (persistentRoot_) NodeInternal::runDestroyHooks(persistentRoot_.get());
  NodeInternal::destroyedNodes.clear();
  NodeInternal::destroyedComponents.clear();
  sceneRoot_ = Node::create("[scene]");
  sceneRoot_->liveRoot_ = true;
  persistentRoot_ = Node::create("[persistent]");
  persistentRoot_->liveRoot_ = true;
  NodeInternal::treeChanged();
  collectedVersion_ = 0;
  // These hold plain pointers into the old trees and must not outlive them.
  for (auto* list : {&scratch_, &fixedList_, &updateList_, &lateList_, &guiList_}) list->clear();
  scenes_.clear();
  templates_.clear();
  systems_.clear();
  currentScene_.clear();
  currentIndex_ = -1;
  pendingScene_ = -1;
  startedUp_ = false;
  beforeFirst_.clear();
  afterLoad_.clear();
  loaded_.clear();
}

void World::registerScene(const std::string& name, TreeBuilder builder) {
  for (auto& s : scenes_)
    if (s.name == name) {
      // Replacing in place keeps the scene's index, so indexes handed out earlier still mean the
      // same scene.
      s.build = std::move(builder);
      return;
    }
  scenes_.push_back({name, std::move(builder)});
}

int World::sceneIndex(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& World::sceneName(int index) const {
  // A reference is returned, so the answer for a bad index has to be an object that stays alive.
  static const std::string none;
  return index >= 0 && index < sceneCount() ? scenes_[index].name : none;
}

// Only notes the scene; the switch comes with applyPendingSceneLoad. An unknown name throws here,
// at the caller, and a second request before the switch replaces the first.
void World::loadScene(const std::string& name) {
  int i = sceneIndex(name);
  if (i < 0) throw Error("no scene named \"" + name + "\" is registered");
  pendingScene_ = i;
}

void World::loadScene(int index) {
  if (index < 0 || index >= sceneCount())
    throw Error("no scene with build index " + std::to_string(index) + " (there are " + std::to_string(sceneCount()) +
                ")");
  pendingScene_ = index;
}

void World::applyPendingSceneLoad() {
  if (pendingScene_ < 0) return;
  int i = pendingScene_;
  // Cleared before loading, so a scene requested by a hook of this load stays pending for the next
  // time.
  pendingScene_ = -1;
  doLoadScene(i);
}

void World::doLoadScene(int index) {
  for (auto& s : systems_) guardCall("System.sceneUnloading", [&] { s->sceneUnloading(); });
  // The old scene goes first, every destroy hook exactly once.
  NodePtr old = sceneRoot_;
  // Walks a copy, since destroying a child may change the list. The flush then empties the old
  // scene before the builder runs.
  for (auto& ch : std::vector<NodePtr>(old->children_.begin(), old->children_.end())) ch->destroy();
  flushDestroyed();
  // Build the new scene detached, then wake it as a whole so that every component of the
  // scene sees the complete tree from its awake().
  NodePtr built = Node::create("[building]");
  const SceneEntry& e = scenes_[index];
  currentScene_ = e.name;
  currentIndex_ = index;
  guardCall("scene builder", [&] { e.build(*built); });
  // This copy owns the nodes while they are between parents; detach would otherwise shorten the
  // list being walked and could free them.
  std::vector<NodePtr> tops(built->children_.begin(), built->children_.end());
  for (auto& t : tops) {
    NodeInternal::detach(t.get());
    sceneRoot_->children_.push_back(t);
    NodeInternal::setParent(t.get(), sceneRoot_.get());
    t->transformChanged();
  }
  // A separate loop, so the first awake already finds all top nodes in place. The test is made per
  // node because an earlier awake may have switched off or destroyed a later one.
  for (auto& t : tops)
    if (t->activeInHierarchy() && !t->destroyed_) t->propagateActive(true);
  for (auto& fn : afterLoad_) guardCall("after scene load hook", fn);
  for (auto& fn : loaded_) guardCall("scene loaded hook", [&] { fn(e.name); });
}

void World::startUp(const std::string& firstScene) {
  startedUp_ = true;
  // Runs before the check for scenes, so these hooks can still register some.
  for (auto& fn : beforeFirst_) guardCall("before scene load hook", fn);
  if (scenes_.empty()) throw Error("no scene is registered; register at least one before start-up");
  if (!firstScene.empty()) {
    loadScene(firstScene);
  } else {
    loadScene(0);
  }
  applyPendingSceneLoad();
}

void World::dontDestroyOnLoad(Node* node) {
  if (!node) return;
  persistentRoot_->addChild(node->shared_from_this(), true);
}

Node* World::find(std::string_view name) const {
  for (Node* r : {sceneRoot_.get(), persistentRoot_.get()}) {
    // Top nodes of both trees are tried before anything deeper, so a top node in the persistent
    // tree wins over a nested one of the same name in the scene.
    for (auto& c : r->children_) {
      if (c->destroyed_) continue;
      if (c->name_ == name && c->activeInHierarchy()) return c.get();
    }
  }
  // Depth first through active nodes.
  struct Walk {
    static Node* go(Node* n, std::string_view name) {
      for (auto& c : n->children()) {
        // activeSelf is enough, as the walk never enters an inactive node; everything below one
        // stays hidden from the search.
        if (c->destroyed() || !c->activeSelf()) continue;
        if (c->name() == name) return c.get();
        if (Node* f = go(c.get(), name)) return f;
      }
      return nullptr;
    }
  };
  if (Node* f = Walk::go(sceneRoot_.get(), name)) return f;
  return Walk::go(persistentRoot_.get(), name);
}

Node* World::findAny(std::string_view name) const {
  for (Node* r : {sceneRoot_.get(), persistentRoot_.get()})
    if (Node* f = r->findDeep(name)) return f;
  return nullptr;
}

void World::registerTemplate(const std::string& path, TreeBuilder builder) { templates_[path] = std::move(builder); }

NodePtr World::instantiate(const std::string& path) {
  auto it = templates_.find(path);
  if (it == templates_.end()) throw Error("no template at resource path \"" + path + "\"");
  // The part after the last slash: "ui/panel" gives "panel", and a path without a slash is used
  // whole.
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  NodePtr root = Node::create(name);
  it->second(*root);
  // The tree goes live only after the builder has finished, so its components wake in a complete
  // tree.
  root->makeLive();
  return root;
}

void World::addSystem(std::unique_ptr<System> s) { systems_.push_back(std::move(s)); }

void World::collect(Node* n, std::vector<Component*>& out) {
  for (auto& c : n->components_)
    if (c->enabled_ && c->woken_ && !c->destroyed_) out.push_back(c.get());
  for (auto& ch : n->children_)
    if (ch->activeSelf_ && !ch->destroyed_) collect(ch.get(), out);
}

void World::beginFrame() {
  for (auto& s : systems_) guardCall("System.beginFrame", [&] { s->beginFrame(); });
}

void World::collectAll() {
  // The passes of a frame share one list while the tree stays as it was.
  if (collectedVersion_ == NodeInternal::treeVersion) return;
  scratch_.clear();
  collect(sceneRoot_.get(), scratch_);
  collect(persistentRoot_.get(), scratch_);
  collectedVersion_ = NodeInternal::treeVersion;
  fixedList_.clear();
  updateList_.clear();
  lateList_.clear();
  guiList_.clear();
  for (Component* c : scratch_) {
    const uint8_t idle = c->idleHooks_;
    if (!(idle & Component::kIdleFixedUpdate)) fixedList_.push_back(c);
    // A component without an update of its own still goes in until it has started, because update
    // is the pass that calls start.
    if (!c->started_ || !(idle & Component::kIdleUpdate)) updateList_.push_back(c);
    if (!(idle & Component::kIdleLateUpdate)) lateList_.push_back(c);
    if (!(idle & Component::kIdleGui)) guiList_.push_back(c);
  }
}

void World::fixedStep(float dt) {
  collectAll();
  for (size_t i = 0; i < fixedList_.size(); ++i) {
    // Thousands of balls: their components and nodes are fetched a few ahead.
    if (i + 8 < fixedList_.size()) __builtin_prefetch(fixedList_[i + 8]);
    // Reading node_ touches the component, which was itself fetched four steps earlier.
    if (i + 4 < fixedList_.size()) __builtin_prefetch(fixedList_[i + 4]->node_);
    Component* c = fixedList_[i];
    if (!(c->idleHooks_ & Component::kIdleFixedUpdate) && c->isActiveAndEnabled())
      guardCall("Component.fixedUpdate", [&] { c->fixedUpdate(); });
  }
  for (auto& s : systems_) guardCall("System.fixedStep", [&] { s->fixedStep(dt); });
}

void World::update() {
  collectAll();
  for (Component* c : updateList_) {
    if (c->started_ && (c->idleHooks_ & Component::kIdleUpdate)) continue;
    if (!c->isActiveAndEnabled()) continue;
    if (!c->started_) {
      // Set before the call, so start gets one try whatever comes of it.
      c->started_ = true;
      guardCall("Component.start", [&] { c->start(); });
      // start may have disabled or destroyed its own component.
      if (!c->isActiveAndEnabled()) continue;
    }
    guardCall("Component.update", [&] { c->update(); });
  }
  for (auto& s : systems_) guardCall("System.afterUpdate", [&] { s->afterUpdate(); });
}

void World::lateUpdate() {
  collectAll();
  for (Component* c : lateList_)
    if (c->started_ && !(c->idleHooks_ & Component::kIdleLateUpdate) && c->isActiveAndEnabled())
      guardCall("Component.lateUpdate", [&] { c->lateUpdate(); });
}

void World::gui() {
  collectAll();
  for (Component* c : guiList_)
    if (!(c->idleHooks_ & Component::kIdleGui) && c->isActiveAndEnabled())
      guardCall("Component.onGui", [&] { c->onGui(); });
}

void World::flushDestroyed() {
  // Hooks may destroy more; keep going until nothing is left (bounded against loops).
  auto& queuedNodes = NodeInternal::destroyedNodes;
  auto& queuedComponents = NodeInternal::destroyedComponents;
  for (int round = 0; round < 64 && (!queuedNodes.empty() || !queuedComponents.empty()); ++round) {
    // Moved out first, because hooks may queue more while this batch is walked; those wait for the
    // next round. What is left after 64 rounds stays queued for the next flush.
    auto comps = std::move(queuedComponents);
    queuedComponents.clear();
    for (Component* c : comps) NodeInternal::removeComponent(c);
    auto nodes = std::move(queuedNodes);
    queuedNodes.clear();
    for (auto& n : nodes) {
      // The batch owns the node, so it survives leaving its parent and its hooks run on a live
      // object.
      NodeInternal::detach(n.get());
      n->runDestroyHooks();
    }
  }
}

void World::startLoadedScene() {
  // What the new scene's starts open (a panel shown from a start) starts too, in the same
  // frame; a few rounds cover every chain the game builds.
  for (int round = 0; round < 8; ++round) {
    collectAll();
    bool any = false;
    for (Component* c : scratch_) {
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      any = true;
      guardCall("Component.start", [&] { c->start(); });
    }
    // Comes before the exit test, so what the last starts destroyed is gone before the frame is
    // drawn.
    flushDestroyed();
    if (!any) break;
  }
}

void World::endFrame() {
  flushDestroyed();
  // Read beforehand, because applying the load resets pendingScene_.
  const bool loading = pendingScene_ >= 0;
  applyPendingSceneLoad();
  // A scene's first drawn frame shows it as its starts leave it, never as it was built.
  if (loading) startLoadedScene();
  for (auto& s : systems_) guardCall("System.endFrame", [&] { s->endFrame(); });
}

namespace {
// The value itself is not needed: initialising it registers the reset when the program starts.
const bool kProcessState =
    ProcessState::add({"world", ResetStage::Nodes, Lifetime::Process, [] { World::get().reset(); }});
}  // namespace

}  // namespace eng
