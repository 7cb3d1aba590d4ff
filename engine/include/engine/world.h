#pragma once
// The world: the current scene, the nodes that survive scene loads, templates, scenes by
// name and build index, and the per-frame walk over every component.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace eng {

/// Builds the node tree of a scene or a template. It receives a fresh detached root.
using TreeBuilder = std::function<void(Node& root)>;

/// An engine subsystem that takes part in the frame (physics, tweens, audio, UI events).
/// Hooks are called on the main thread in the order the systems were added.
class System {
 public:
  virtual ~System() = default;
  /// Start of the frame, before the fixed steps: input has been read.
  virtual void beginFrame() {}
  /// One fixed physics step, after every component's fixedUpdate().
  virtual void fixedStep(float /*dt*/) {}
  /// After every component's update(), before lateUpdate() (tweens run here).
  virtual void afterUpdate() {}
  /// After the end-of-frame flush (destroys and scene loads applied).
  virtual void endFrame() {}
  /// A scene is about to be unloaded (its nodes are destroyed right after).
  virtual void sceneUnloading() {}
};

class World {
 public:
  static World& get();

  // ---- scenes
  /// Registers a scene in the build order: the first registered has index 0.
  void registerScene(const std::string& name, TreeBuilder builder);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int sceneIndex(const std::string& name) const;
  const std::string& sceneName(int index) const;
  /// Asks for a scene by name or index; it replaces the current one at the end of the frame.
  /// An unknown name or index raises an Error naming it.
  void loadScene(const std::string& name);
  void loadScene(int index);
  /// Loads the pending scene right now (used at start-up and by tests).
  void applyPendingSceneLoad();
  /// Runs the start of every component of a scene that has just loaded (and of what those
  /// starts create), so that the scene is drawn only after its components have started.
  void startLoadedScene();
  const std::string& currentSceneName() const { return currentScene_; }
  int currentSceneIndex() const { return currentIndex_; }
  /// The container of the current scene's top-level nodes.
  Node& sceneRoot() { return *sceneRoot_; }
  /// The container of the nodes that survive scene loads.
  Node& persistentRoot() { return *persistentRoot_; }
  /// Moves a top-level node to the persistent container: it survives scene loads.
  void dontDestroyOnLoad(Node* node);
  /// First active node with that name in the current scene or the persistent nodes.
  Node* find(std::string_view name) const;
  /// Same, including inactive nodes.
  Node* findAny(std::string_view name) const;

  /// Called once before the first scene loads, then after each scene has loaded.
  void onBeforeFirstSceneLoad(std::function<void()> fn) { beforeFirst_.push_back(std::move(fn)); }
  void onAfterSceneLoad(std::function<void()> fn) { afterLoad_.push_back(std::move(fn)); }
  /// Called with the name each time a scene has loaded (trace, tools).
  void onSceneLoaded(std::function<void(const std::string&)> fn) { loaded_.push_back(std::move(fn)); }

  // ---- templates
  /// Registers a template builder under a resource path ("Prefabs/Panels/GamePass").
  void registerTemplate(const std::string& path, TreeBuilder builder);
  bool hasTemplate(const std::string& path) const { return templates_.count(path) != 0; }
  /// Every registered template's path, in order.
  std::vector<std::string> templatePaths() const {
    std::vector<std::string> out;
    for (auto& [path, builder] : templates_) out.push_back(path);
    return out;
  }
  /// A fresh detached tree named after the last path segment, live, its active components
  /// woken. An unknown path raises an Error naming the path.
  NodePtr instantiate(const std::string& path);

  // ---- systems
  void addSystem(std::unique_ptr<System> s);
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // ---- the frame (the App drives these)
  /// Runs the start-up hooks and loads scene `name` (or index 0 when empty).
  void startUp(const std::string& firstScene = {});
  void beginFrame();
  void fixedStep(float dt);
  void update();
  void lateUpdate();
  void gui();
  /// Applies destroys and scene loads.
  void endFrame();
  /// Drops every scene, template, system and node (tests).
  void reset();

 private:
  World();
  void collect(Node* n, std::vector<Component*>& out);
  void collectAll();
  void flushDestroyed();
  void doLoadScene(int index);

  struct SceneEntry {
    std::string name;
    TreeBuilder build;
  };
  std::vector<SceneEntry> scenes_;
  std::map<std::string, TreeBuilder, std::less<>> templates_;
  std::vector<std::unique_ptr<System>> systems_;
  NodePtr sceneRoot_, persistentRoot_;
  std::string currentScene_;
  int currentIndex_ = -1;
  int pendingScene_ = -1;
  bool startedUp_ = false;
  // Every active component of the tree in order, and for each per-frame pass the ones that
  // pass may call (their hook not known to be empty, or not started yet for update).
  std::vector<Component*> scratch_, fixedList_, updateList_, lateList_, guiList_;
  uint64_t collectedVersion_ = 0;  // the tree version scratch_ was collected at
  std::vector<std::function<void()>> beforeFirst_, afterLoad_;
  std::vector<std::function<void(const std::string&)>> loaded_;
};

}  // namespace eng
