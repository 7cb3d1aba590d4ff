#pragma once
// The view bases. Game views override OnLoad / OnStart / OnUpdate / UnLoad and never see the
// engine's own hook names:
//   created            -> _OnAwake(), then OnLoad()
//   before first frame -> OnLoadEnd(), then OnStart()
//   every frame        -> OnUpdate()
//   destroyed          -> UnLoad()
// A view made from a template through the facade runs _OnAwake/OnLoad inside the show call,
// before the show callback hands it its data; OnStart runs after that callback, so data
// given by the callback is there in OnStart but not in OnLoad.
#include "engine/node.h"

class gdk_behaviourBase : public eng::Component {
 public:
  virtual void _OnAwake() {}
  virtual void OnLoad() {}
  virtual void OnLoadEnd() {}
  virtual void OnStart() {}
  /// Every frame; a view that keeps this empty default is not called every frame again.
  virtual void OnUpdate() { markUpdateIdle(); }
  virtual void UnLoad() {}
  /// The node this view sits on.
  eng::Node* gameObject() const { return node(); }
};

/// Routes the engine's per-object calls to the framework hooks; all other calls are ignored.
class gdk_v_component : public gdk_behaviourBase {
 public:
  void awake() final {
    _OnAwake();
    OnLoad();
  }
  void start() final {
    OnLoadEnd();
    OnStart();
  }
  void update() final { OnUpdate(); }
  void onDestroy() final { UnLoad(); }
};

/// Base of scene roots, boxes and panels. close() here only reports the misuse.
class gdk_base_view : public gdk_v_component {
 public:
  virtual void close();
  /// The back key (Escape) while this view is the top one: closes it. Views whose closing
  /// alone would leave the game stuck (the end panels) choose one of their own ways out.
  virtual void onBack() { close(); }
};

/// The root of a scene: registers itself with the scene manager when created, which builds
/// the scene's UI layers under its "Canvas".
class gdk_base_scene : public gdk_base_view {
 public:
  void _OnAwake() override;
  void close() override {}
  /// The start-up hooks: before the first scene loads, and the two after it has loaded.
  static void beforeSceneLoad();
  static void afterSceneLoad();
  static void runtimeMethodLoad();
  /// Registers the hooks with the engine (the game calls this once before the App runs).
  static void installStartupHooks();
};

/// A box inside a view (board, muzzle, buttons ...).
class gdk_base_UI : public gdk_base_view {
 public:
  void close() override {}
};

/// A panel on the panel layer; close() takes it off the layer (after its closing tween).
class gdk_base_panel : public gdk_base_view {
 public:
  void close() override;
};

/// Base of list items and guide layers. close() here only reports the misuse.
class gdk_base_layer : public gdk_v_component {
 public:
  virtual void close();
};

class gdk_base_alert_layer : public gdk_base_layer {
 public:
  void close() override;
};

class gdk_base_setting_layer : public gdk_base_layer {
 public:
  void close() override;
};
