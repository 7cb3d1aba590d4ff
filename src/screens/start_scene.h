#pragma once
// The lobby, scene "StartScene": its scene root and the row of buttons (LevelInfoBox) that
// leads to the settings, the current level, the daily sign-in, the level map, the skin store
// and the coin shop.
#include <string>

#include "engine/node.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// The lobby's scene root. Before the first frame it logs "StartScene OnStart!", adds the
/// developer panel's button when the configuration's isDebug is on, and logs
/// "StartScene 完成!" and "StartScene 完成!1".
class StartScene : public gdk_base_scene {
 public:
  void OnStart() override;
  /// Plays the highest unlocked level that ships: selects it and loads the game scene.
  static void playCurrentLevel();
};

class StartSceneModule : public gdk_base_Imodule {};

/// The lobby's buttons. Every button plays the click sound first. A button whose screen is not
/// in this build logs one warning naming it and does nothing else.
class LevelInfoBox : public gdk_base_UI {
 public:
  /// Held for the template; not used.
  eng::Node* StartBtn = nullptr;
  eng::Node* curS = nullptr;

  /// Logs "LevelInfoBox:" with the node's name, and "LevelInfoBox OnStart!".
  void OnStart() override;

  /// The settings panel.
  void OnSettingClick();
  /// The current level: selects it, sends the level-entered analytics, loads the game scene,
  /// asks for the banner and a delayed interstitial.
  void OnPlayClick();
  /// The daily sign-in panel, the banner and a delayed interstitial; one second later the
  /// sign-in placement advert.
  void OnDailyClick();
  /// The level map scene, the banner and a delayed interstitial.
  void OnLevelClick();
  /// The skin store, the banner and a delayed interstitial.
  void OnStoreClick();
  /// The coin shop.
  void OnShopClick();

  /// Seconds between opening the sign-in panel and its placement advert.
  static constexpr float kSignAdDelay = 1.0f;
};
