#pragma once
// The second channel to the host's SDK layer: an adapter (BaseGamePlat / GamePlatAndroid)
// that calls "login", "switchAccount" and "action" on the host's activity, answers coming
// back to the node "GameSDK" as the engine message "OnCallBack", and two SDK modules on top
// (GFW_Advert for placement adverts, GFW_Login for the login with a user record). Nothing in
// the game starts it; it comes to life when GameSDK::GamePlat() or ModuleMgr() is used.
#include <string>

#include "platform/credential_store.h"
#include "platform/game_plat.h"
#include "platform/gfw_advert.h"
#include "platform/gfw_login.h"
#include "platform/sdk_app.h"
#include "platform/sdk_modules.h"
#include "platform/sdk_prefs.h"

class GameSDK {
 public:
  /// Once per process: the node "GameSDK" with its App, SDK log level debug. Returns the
  /// listing name "GameSDK".
  static std::string Run();
  static BaseGamePlat& GamePlat();
  static SDKModuleManager& ModuleMgr();
  /// Tests only: forget the adapter, the modules and the App node.
  static void resetForTests();
};
