#pragma once
// The advertising service of the SDK channel: banners, interstitials shown one second (of real
// time) after they are asked for and only when the host reports one ready, rewarded videos
// whose result comes back through VelskInterface::OnRewardVideo, the splash, the login and the
// exit request. Lives on the persistent node "SDKManager" from its first use.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/node.h"
#include "framework/gdk_coroutine.h"
#include "platform/client_events.h"

/// Build-flavour switches of this build (the shipped store flavour is Brisk).
struct Version {
  static constexpr bool IsTest() { return false; }
  static constexpr bool IsShowFPS() { return false; }
  static constexpr bool IsLarch() { return false; }
  static constexpr bool IsFenn() { return false; }
  static constexpr bool IsQuay() { return false; }
  static constexpr bool IsBrisk() { return true; }
};

/// Advert placement ids.
struct Advans {
  inline static const std::string SHOPPLAY = "300010";
  inline static const std::string YULANADDBALL = "300011";
  inline static const std::string FUHUOGAME = "300012";
  inline static const std::string SIGNDOUBLE = "300013";
  inline static const std::string STOREPLAY = "300014";
  inline static const std::string XPSIGN = "300020";
  inline static const std::string XPGGNEXT = "300021";
  inline static const std::string XPGGBACK = "300022";
  inline static const std::string XPGGREPLAY = "300023";
  inline static const std::string XPSBREPLAY = "300024";
  inline static const std::string XPSBBACK = "300025";
  inline static const std::string XPZTBACK = "300026";
  inline static const std::string XPZTREPLAY = "300027";
  inline static const std::string SHOWBACK5 = "300028";
  inline static const std::string GAMEBANNER = "300030";
};

/// A banner rectangle (the debug panel's banner tests).
struct AdSize {
  float x = 0, y = 0, width = 320, height = 50;
};

/// Splash and resume-advert bookkeeping of SDKManager.
struct TimerTool {
  static bool IsHaveShowSplash;
  static bool IsFirstShowSplash;
  static bool IsFirstShowInters;
  static std::optional<std::chrono::system_clock::time_point> LastDateTime;
  static void SetLastDateTime();
  /// Whole seconds since LastDateTime (which is set to now first when unset).
  static int GetSpawn();
  /// Back to the start-up state (tests).
  static void reset();
};

class SDKManager : public eng::Component, public IClientEventListener {
 public:
  /// The service; the first use creates the node "SDKManager" (kept across scene loads) and
  /// the bridge's receiver.
  static SDKManager& Instance();

  /// Whether adverts can be shown at all (PlatformHooks::advertNetwork). Without a network
  /// the banner, interstitial, splash and rewarded-video requests below do nothing, and the
  /// screens offer coins and play-earned rewards in place of their videos.
  static bool HasAdverts();

  void ShowBanner(const std::string& msg = "0");
  void HidenBanner();
  /// Marks an interstitial pending; it is shown one second later if the host has one ready.
  void ShowInters();
  /// Shows an interstitial now if one is ready.
  void ShowInters2();
  bool IsInterFlag();
  bool IsVideoFlag();
  /// Starts a rewarded video if one is ready (after the ReturnGame client event); otherwise
  /// nothing at all happens and the handler in VelskInterface::OnRewardVideo is not called.
  void ShowReward();
  void ShowSplash();
  void Login();
  void Exit();
  void GetGift(const std::string& code);
  void QueryGameDate(const std::string& url);

  /// The application's pause notification; only the return to the foreground acts.
  void OnApplicationPause(bool paused);
  /// The ReturnGame client event: a rewarded video is about to start.
  void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;
  std::string toString() const override { return "SDKManager"; }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  /// Whether the back (escape) and home keys send the exit request: true on Android and in
  /// the desktop build, whose host stands in for the Android layer.
  static bool backKeyExits;
  /// What the back key does where it counts (backKeyExits); unset, it sends the exit request.
  /// The screens install their own answer (screens::installBackKey).
  static inline std::function<void()> backKey;

  gdk_routine_ptr cor;
  bool IsAdOpen = true;
  float timer = 0;
  bool IsShow = false;
  float offsetRealTime = 0;
  float lastRealTime = 0;

  static SDKManager* _instance;

 private:
  int pauseListener_ = 0;
};
