#pragma once
// The scene manager: records the current scene's root, builds the UI layers under its
// "Canvas" at every scene start, loads scenes and goes "back" along the visited scenes.
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "framework/gdk_view_kinds.h"

class gdk_scene_manager {
 public:
  /// Called by gdk_base_scene when a scene root is created: records it, builds the layers
  /// and sets the frame-rate target to 60.
  static void loadEndScene(eng::Node* root);
  /// The current scene root, or nullptr (logged) while a scene change is in progress.
  static eng::Node* getScene();
  /// Scene changes start with eng::ProcessState::sceneChange(), which clears `Scene` (and
  /// whatever else lives for one scene).
  static void loadScene(const std::string& sceneName);
  static void loadScene(int sceneIndex);
  /// "Back": drops the last visited scene and loads the one before it (the first scene of
  /// the build when none is left).
  static void blackScene();

  /// Hands a view to its layer, or takes it off: add<Kind> and del<Kind> for each kind of
  /// gdk_view_kinds.h, the messages and the system pop-ups.
#define GDK_ADD_DEL(manager, kind, layer) \
  static void add##kind(eng::Node* n);    \
  static void del##kind(eng::Node* n);
  GDK_VIEW_KINDS(GDK_ADD_DEL)
#undef GDK_ADD_DEL
  static void addMessage(eng::Node* n);
  static void delMessage(eng::Node* n);
  static void addSystemUI(eng::Node* n);
  static void delSystemUI(eng::Node* n);
  static void addLog(const std::string& str, float time);

  static eng::NodeRef Scene;
  static eng::NodeRef canvas;
  static eng::NodeRef GUILayer;
  static std::vector<std::string> sceneList;

 private:
  static void initLayer();
};
