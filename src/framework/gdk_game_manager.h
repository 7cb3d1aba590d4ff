#pragma once
// The framework's static facade: the one entry point through which views show and hide
// panels, alerts and messages, load scenes, templates, sprites and JSON, play sounds and use
// the event center. GameManager (the game's own facade) derives from it.
#include <functional>
#include <string>

#include "engine/node.h"
#include "framework/gdk_center.h"
#include "framework/gdk_debug_mode.h"
#include "framework/gdk_load.h"
#include "framework/gdk_music.h"
#include "framework/gdk_scene_manager.h"
#include "framework/gdk_view_managers.h"
#include "framework/time_model.h"

/// The event operations (AddEventListener, RemoveEventListener, DispachEvent with 0, 1 or 2
/// typed arguments, setButtonEnabled) come from gdk_center_facade and forward unchanged.
class gdk_game_manager : public gdk_center_facade, public gdk_debug_mode {
 public:
  /// Start-up bookkeeping: logs "gdk_game_manager init", reads the previous start stamp into
  /// lastTime and stores now as the new "gdk_lastTime".
  static void init();
  static TimeModel getLastTime() { return lastTime; }

  // ---- scenes
  static eng::Node* getScene() { return gdk_scene_manager::getScene(); }
  static void loadScene(const std::string& name) { gdk_scene_manager::loadScene(name); }
  static void loadScene(int index) { gdk_scene_manager::loadScene(index); }
  static void blackScene() { gdk_scene_manager::blackScene(); }

  // ---- layers (every show has a plain form and one whose callback receives the new node)
  static eng::Node* showPanel(const std::string& id) { return gdk_panel_manager::show(id); }
  static eng::Node* showPanel(const std::string& id, const gdk_nodeCallback& cb) {
    return gdk_panel_manager::show(id, cb);
  }
  static void hidePanel(eng::Node* n) { gdk_panel_manager::hide(n); }
  static eng::Node* showAlert(const std::string& id) { return gdk_alert_manager::show(id); }
  static eng::Node* showAlert(const std::string& id, const gdk_nodeCallback& cb) {
    return gdk_alert_manager::show(id, cb);
  }
  static void hideAlert(eng::Node* n) { gdk_alert_manager::hide(n); }
  static eng::Node* showSetting(const std::string& id) { return gdk_setting_manager::show(id); }
  static eng::Node* showSetting(const std::string& id, const gdk_nodeCallback& cb) {
    return gdk_setting_manager::show(id, cb);
  }
  static void hideSetting(eng::Node* n) { gdk_setting_manager::hide(n); }
  static eng::Node* showGuide(const std::string& id) { return gdk_guide_manager::show(id); }
  static eng::Node* showGuide(const std::string& id, const gdk_nodeCallback& cb) {
    return gdk_guide_manager::show(id, cb);
  }
  static void hideGuide(eng::Node* n) { gdk_guide_manager::hide(n); }
  static eng::Node* showTip(const std::string& id) { return gdk_tip_manager::show(id); }
  static eng::Node* showTip(const std::string& id, const gdk_nodeCallback& cb) { return gdk_tip_manager::show(id, cb); }
  static void hideTip(eng::Node* n) { gdk_tip_manager::hide(n); }
  static eng::Node* showDebug(const std::string& id) { return gdk_debug_manager::show(id); }
  static eng::Node* showDebug(const std::string& id, const gdk_nodeCallback& cb) {
    return gdk_debug_manager::show(id, cb);
  }
  static void hideDebug(eng::Node* n) { gdk_debug_manager::hide(n); }
  static eng::Node* showLoading(const std::string& id) { return gdk_loading_manager::show(id); }
  static eng::Node* showLoading(const std::string& id, const gdk_nodeCallback& cb) {
    return gdk_loading_manager::show(id, cb);
  }
  static void hideLoading(eng::Node* n) { gdk_loading_manager::hide(n); }

  /// Shows `msg` in the text-message template for about one second.
  static void message(const std::string& msg);
  static void message(const i18n::Words& words);
  /// The floating debug text, only when isDebug is true.
  static void log(const std::string& msg, float time = 2);
  /// The same in the player's language (a text of one line follows a language change).
  static void log(const i18n::Words& words, float time = 2);

  // ---- resources and JSON (errors name the path; see gdk_load)
  /// A new, unparented instance of the template at resource path `path`.
  static eng::NodePtr loadPrefab(const std::string& path) { return gdk_load::loadPrefab(path); }
  /// The whole picture at resource path `path`.
  static eng::SpritePtr loadSprite(const std::string& path) { return gdk_load::loadSprite(path); }
  /// The top-level members of the streaming-assets JSON file `path`, each read as a T.
  template <class T>
  static std::map<std::string, T> loadJson(const std::string& path) {
    return gdk_load::loadJson<T>(path);
  }
  /// The streaming-assets JSON file `path` read as one T.
  template <class T>
  static T loadJsonS(const std::string& path) {
    return gdk_load::loadJsonS<T>(path);
  }

  // ---- audio (gdk_music)
  /// Fades to the music `id` and loops it.
  static void PlayMusic(const std::string& id) { gdk_music::Instance().PlayMusic(id, true); }
  static void PlaySound(const std::string& id) { gdk_music::Instance().PlaySound(id); }
  static void PlayHitSound() { gdk_music::Instance().PlayHitSound(); }
  static void PlaySheXianSound() { gdk_music::Instance().PlaySheXianSound(); }

  static void gamePause() {}
  static void gameResume() {}

  static TimeModel lastTime;
  // isDebug (gdk_debug_mode): false; when false, log shows nothing. Nothing in the game sets it.
};
