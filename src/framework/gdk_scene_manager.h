#pragma once
// The scene manager: records the current scene's root, builds the UI layers under its
// "Canvas" at every scene start, loads scenes and goes "back" along the visited scenes.
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"

class gdk_scene_manager {
 public:
  /// Called by gdk_base_scene when a scene root is created: records it, builds the layers
  /// and sets the frame-rate target to 60.
  static void loadEndScene(eng::Node* root);
  /// The current scene root, or nullptr (logged) while a scene change is in progress.
  static eng::Node* getScene();
  static void loadScene(const std::string& sceneName);
  static void loadScene(int sceneIndex);
  /// "Back": drops the last visited scene and loads the one before it (the first scene of
  /// the build when none is left).
  static void blackScene();

  static void addPanel(eng::Node* n);
  static void delPanel(eng::Node* n);
  static void addSetting(eng::Node* n);
  static void delSetting(eng::Node* n);
  static void addAlert(eng::Node* n);
  static void delAlert(eng::Node* n);
  static void addMessage(eng::Node* n);
  static void delMessage(eng::Node* n);
  static void addGuide(eng::Node* n);
  static void delGuide(eng::Node* n);
  static void addTip(eng::Node* n);
  static void delTip(eng::Node* n);
  static void addLoading(eng::Node* n);
  static void delLoading(eng::Node* n);
  static void addDebug(eng::Node* n);
  static void delDebug(eng::Node* n);
  static void addSystemUI(eng::Node* n);
  static void delSystemUI(eng::Node* n);
  static void addLog(const std::string& str, float time);

  static eng::NodeRef Scene;
  static eng::NodeRef canvas;
  static eng::NodeRef GUILayer;
  static std::vector<std::string> sceneList;

  /// Tests only.
  static void resetForTests();
  /// Adds the automation commands `panel PATH` (show a template on the panel layer) and
  /// `close PATH` (hide the first view made from PATH, on whichever layer holds it).
  static void registerScriptCommands();

 private:
  static void initLayer();
};

using gdk_nodeCallback = std::function<void(eng::Node*)>;

/// Instantiates a template and hands it to a layer; `hide` takes it off again.
#define GDK_KIND_MANAGER(cls)                                                            \
  class cls {                                                                            \
   public:                                                                               \
    static eng::Node* show(const std::string& itemID);                                   \
    static eng::Node* show(const std::string& itemID, const gdk_nodeCallback& callback); \
    static void hide(eng::Node* node);                                                   \
    static void hideAll() {}                                                             \
  };

GDK_KIND_MANAGER(gdk_panel_manager)
GDK_KIND_MANAGER(gdk_alert_manager)
GDK_KIND_MANAGER(gdk_setting_manager)
GDK_KIND_MANAGER(gdk_guide_manager)
GDK_KIND_MANAGER(gdk_tip_manager)
GDK_KIND_MANAGER(gdk_loading_manager)
GDK_KIND_MANAGER(gdk_debug_manager)
#undef GDK_KIND_MANAGER

class gdk_systemUI_manager {
 public:
  static eng::Node* show(const std::string& itemID);
  static void hide(eng::Node* node);
};

class gdk_message_manager {
 public:
  /// Shows `msg` in the text-message template for one framework second, then fades it out.
  static eng::Node* show(const std::string& itemID, const std::string& msg);
  static void hide(eng::Node* node);
};

class gdk_log_manager {
 public:
  static void log(const std::string& str, float time);
};

/// Canvas fitting: narrower than 9:16 matches the reference width, otherwise the height.
class gdk_canvas : public eng::Component {
 public:
  /// 0 = match width, 1 = match height (read by layout code and tests).
  float matchWidthOrHeight = 1;
  void start() override;
};

/// The frame-rate read-out: "FPS: " and the measured rate at the top left, shown only when
/// the framework's debug flag is on.
class gdk_info : public eng::Component {
 public:
  float m_LastUpdateShowTime = 0;
  float m_UpdateShowDeltaTime = 0.01f;
  int m_FrameUpdate = 0;
  float m_FPS = 0;
  void awake() override;
  void start() override;
  void update() override;
  void render(eng::RenderContext& rc) override;
  bool isRenderable() const override { return true; }
};
