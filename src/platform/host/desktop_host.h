#pragma once
// The desktop build's stand-in for the Android store SDK layer: the host's activity object.
// It answers the bridge's requests the way a store SDK does: the login succeeds after a short
// delay, a banner strip sits at the bottom of the window while shown, an interstitial covers
// the window and closes itself after a few seconds or on a click, a rewarded video counts down
// with a close button (watched to the end: result "1", closed early: "0"), and the exit request
// asks "Quit?". Results go back as engine messages to "SolReceive" (and "GameSDK"). Like an
// advert activity on the phone, a full-screen advert sends the game to the background while it
// is up (eng::notifyPause(true), then false when it closes).
//
// Settings (readiness flags, delays, forced results) come from "host_settings.json": the
// shipped defaults in the streaming assets, then the same file in the data folder, then the
// script command `host KEY VALUE`. Headless, nothing is drawn: the host answers from its
// settings after the same delays, counted in game frames.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/activity.h"
#include "engine/math.h"
#include "platform/velsk_interface.h"

namespace eng {
class RenderContext;
struct PointerEvent;
}  // namespace eng

struct HostSettings {
  float loginDelay = 1.0f;                      ///< seconds until the login result
  int loginResult = FromAndroid::LoginSuccess;  ///< result code of the login: LoginSuccess or LoginFail
  bool intersReady = true;                      ///< "getIntersFlag"
  bool videoReady = true;                       ///< "getVideoFlag"
  std::string videoResult;                      ///< forced rewarded-video result; "" = as watched
  float videoSeconds = 5.0f;                    ///< length of a rewarded video
  float intersSeconds = 3.0f;                   ///< an interstitial closes itself after this
  float splashSeconds = 2.0f;
  float resultDelay = 0.2f;  ///< delay of the other answers
  float bannerHeight = 110;  ///< design units
  bool bigNativeReady = false;
  bool supportExit = true;
  bool exitAnswer = false;  ///< headless: the answer to "Quit?"
  /// The desktop edition has no advert network; with this on (a developer's setting, and
  /// --debug) the host stands in for one: banners, interstitials and rewarded videos as on
  /// the phone (PlatformHooks::advertNetwork).
  bool simulatedAdverts = false;

  /// Sets one setting from its text form; raises eng::Error naming the key or the value.
  void set(const std::string& key, const std::string& value);
  /// Applies every member of a JSON object; a bad member is one engine error and is skipped.
  void apply(const nlohmann::json& obj, const std::string& source);
  static std::vector<std::string> keys();
};

class DesktopHost : public eng::Activity {
 public:
  enum class Screen { None, Interstitial, Rewarded, Splash, ExitDialog };

  explicit DesktopHost(bool headless);

  void call(const std::string& method, const eng::ActivityArgs& args) override;
  bool callBool(const std::string& method, const eng::ActivityArgs& args) override;
  std::string callString(const std::string& method, const eng::ActivityArgs& args) override;

  /// Runs due answers and closes timed screens (once per frame, before the game updates).
  void tick();
  /// Draws the banner and the current screen above the game.
  void draw(eng::RenderContext& rc);
  /// Takes the pointer events meant for the host: all of them while a screen is up, and
  /// those on the banner strip.
  bool takePointer(const eng::PointerEvent& e);
  /// Reads the shipped settings, then the data folder's.
  void loadSettings();

  HostSettings settings;
  bool bannerShown = false;
  Screen screen = Screen::None;
  /// Seconds left on the current screen.
  float screenLeft() const;

  /// Rectangles of the controls, in world units (for clicks and tests).
  static eng::Rect rewardCloseButton();
  static eng::Rect exitYesButton();
  static eng::Rect exitNoButton();

 private:
  void request(int code, const std::string& msg);
  void later(float seconds, std::function<void()> fn);
  void sendResult(int type, const std::string& msg);
  void openScreen(Screen s, float seconds);
  void closeScreen(bool byPlayer);

  struct Pending {
    double due;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
  bool headless_;
  double screenEnd_ = 0;
  double screenStart_ = 0;
};

/// Installs the desktop host: its settings are read once the data folder is known, it becomes
/// the current activity, draws above the game and takes its clicks first, its
/// "simulated-adverts" setting answers whether there is an advert network
/// (PlatformHooks::advertNetwork), the escape key becomes the back key, and the script command `host KEY VALUE` changes
/// a setting
/// (`host pause true|false` reports the application going to the background and back).
/// Call once, before the App runs.
void installDesktopHost();
/// Makes `host` the current activity, its overlay and pointer filter, and adds the system that
/// ticks it each frame (tests call this after a world reset).
void attachDesktopHost(std::shared_ptr<DesktopHost> host);
/// The installed host (nullptr before the App initialised it).
DesktopHost* desktopHost();
