/*
 * Plays the part of the phone's activity on the desktop. Calls arrive by method name in call,
 * callBool and callString; answers that take time are queued with a due time and sent as engine
 * messages from tick, once per frame. Adverts and the exit question are simulated as one screen at
 * a time, which is drawn over the game and takes its pointer events. Host settings, read from JSON
 * files and changed by the script command "host", decide delays and outcomes. installDesktopHost
 * must run before the app's init step, where the host is created and attached.
 */
#include "platform/host/desktop_host.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/number.h"
#include "engine/overlay.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "framework/text_table.h"
#include "platform/game_plat.h"
#include "platform/game_sdk.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_manager.h"
#include "platform/velsk_interface.h"

namespace {
constexpr const char* kSettingsFile = "host_settings.json";
// The design space has its origin in the middle, so the lowest x and y are minus half the width
// and height.
const eng::Rect kScreen{-eng::kDesignWidth / 2, -eng::kDesignHeight / 2, eng::kDesignWidth, eng::kDesignHeight};

bool parseBool(const std::string& v, const std::string& key) {
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  throw eng::Error("host setting " + key + " needs true or false, not \"" + v + "\"");
}
float parseSeconds(const std::string& v, const std::string& key) {
  auto f = eng::parseNumber<float>(v);
  if (!f) throw eng::Error("host setting " + key + " needs a number, not \"" + v + "\"");
  if (*f < 0) throw eng::Error("host setting " + key + " needs a number >= 0, not \"" + v + "\"");
  return *f;
}

const char* screenName(DesktopHost::Screen s) {
  switch (s) {
    case DesktopHost::Screen::Interstitial:
      return "interstitial";
    case DesktopHost::Screen::Rewarded:
      return "rewarded";
    case DesktopHost::Screen::Splash:
      return "splash";
    case DesktopHost::Screen::ExitDialog:
      return "exit";
    default:
      return "none";
  }
}

// Accepts both integer kinds an argument may hold; a 64-bit one is cut down to 32 bits. A missing
// argument and one of another type end in the same error.
int32_t argInt(const eng::ActivityArgs& a, size_t i) {
  if (i < a.size()) {
    if (auto* p = std::get_if<int32_t>(&a[i])) return *p;
    if (auto* p = std::get_if<int64_t>(&a[i])) return static_cast<int32_t>(*p);
  }
  throw eng::Error("argument " + std::to_string(i) + " of " + eng::describeArgs(a) + " is not an int");
}
std::string argString(const eng::ActivityArgs& a, size_t i) {
  if (i < a.size())
    if (auto* p = std::get_if<std::string>(&a[i])) return *p;
  throw eng::Error("argument " + std::to_string(i) + " of " + eng::describeArgs(a) + " is not a string");
}

// Ties the host to the frame loop. It shares ownership, so the host lives at least as long as the
// world keeps this system.
class HostSystem : public eng::System {
 public:
  explicit HostSystem(std::shared_ptr<DesktopHost> h) : host(std::move(h)) {}
  void beginFrame() override {
    eng::guardCall("desktop host", [&] { host->tick(); });
  }
  std::shared_ptr<DesktopHost> host;
};

// What is registered with the engine at present. An id of 0 means there is nothing to remove.
struct Installed {
  std::shared_ptr<DesktopHost> host;
  int overlay = 0, filter = 0;
};
Installed& installed() {
  static Installed i;
  return i;
}
}  // namespace

// ---- HostSettings

namespace {

// Every host setting: its key and how its text sets it. keys() and set() both go by this list.
struct HostKey {
  const char* key;
  void (*set)(HostSettings& s, const std::string& key, const std::string& value);
};
// The setters receive the key only to name it in their error texts. Each one checks its value
// before assigning, so a refused value leaves the setting as it was.
const HostKey kHostKeys[] = {
    {"login-delay",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.loginDelay = parseSeconds(v, k); }},
    {"login-result",
     [](HostSettings& s, const std::string&, const std::string& v) {
       // The comparison is by text, so "2" is accepted but "02" or "2.0" is not.
       const std::string success = std::to_string(FromAndroid::LoginSuccess),
                         fail = std::to_string(FromAndroid::LoginFail);
       if (v != success && v != fail) throw eng::Error("host setting login-result needs 2 (success) or 3 (failure)");
       s.loginResult = v == success ? FromAndroid::LoginSuccess : FromAndroid::LoginFail;
     }},
    {"inters-ready",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.intersReady = parseBool(v, k); }},
    {"video-ready",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.videoReady = parseBool(v, k); }},
    {"video-result",
     [](HostSettings& s, const std::string&, const std::string& v) { s.videoResult = v == "auto" ? "" : v; }},
    {"video-seconds",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.videoSeconds = parseSeconds(v, k); }},
    {"inters-seconds",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.intersSeconds = parseSeconds(v, k); }},
    {"splash-seconds",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.splashSeconds = parseSeconds(v, k); }},
    {"result-delay",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.resultDelay = parseSeconds(v, k); }},
    {"banner-height",
     [](HostSettings& s, const std::string& k, const std::string& v) {
       // A banner taller than this would cover where the player aims from.
       constexpr float kMost = 200;
       // Borrowed for its check that the text is a number and not negative; the unit here is
       // design units, not seconds. A value of 200 passes, 200.5 is refused.
       const float h = parseSeconds(v, k);
       if (h > kMost) throw eng::Error("host setting banner-height needs 0 to 200 design units, not \"" + v + "\"");
       s.bannerHeight = h;
     }},
    {"big-native-ready",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.bigNativeReady = parseBool(v, k); }},
    {"support-exit",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.supportExit = parseBool(v, k); }},
    {"exit-answer",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.exitAnswer = parseBool(v, k); }},
    {"simulated-adverts",
     [](HostSettings& s, const std::string& k, const std::string& v) { s.simulatedAdverts = parseBool(v, k); }},
};

}  // namespace

std::vector<std::string> HostSettings::keys() {
  std::vector<std::string> out;
  for (const HostKey& k : kHostKeys) out.push_back(k.key);
  return out;
}

// Throws on an unknown key as well as on a bad value; callers that must carry on, such as apply,
// catch it per key.
void HostSettings::set(const std::string& key, const std::string& v) {
  for (const HostKey& k : kHostKeys)
    if (key == k.key) return k.set(*this, key, v);
  throw eng::Error("unknown host setting \"" + key + "\"");
}

// Each entry has its own try, so one bad key is logged and the rest still take effect. Strings are
// used as they are, since dump would put quotes around them; other values go through dump, so true
// becomes "true" and 1.5 becomes "1.5", the forms that set parses.
void HostSettings::apply(const nlohmann::json& obj, const std::string& source) {
  if (!obj.is_object()) {
    eng::Log::error(source + ": host settings must be a JSON object");
    return;
  }
  for (auto& [k, v] : obj.items()) {
    try {
      set(k, v.is_string() ? v.get<std::string>() : v.dump());
    } catch (const std::exception& e) {
      eng::Log::error(source + ": " + e.what());
    }
  }
}

// ---- DesktopHost

DesktopHost::DesktopHost(bool headless) : headless_(headless) {}

// The shipped file is applied first and the one in the data directory second, so a local key
// overrides the shipped one while keys it leaves out keep the shipped value. A file that can't be
// read or parsed is logged and does not stop the other.
void DesktopHost::loadSettings() {
  std::vector<std::string> files;
  std::string shipped = eng::Resources::streamingFile(kSettingsFile);
  if (!shipped.empty()) files.push_back(shipped);
  std::string local = eng::dataDir() + "/" + kSettingsFile;
  if (std::filesystem::exists(local)) files.push_back(local);
  for (auto& f : files) {
    try {
      auto j = nlohmann::json::parse(eng::Resources::readFile(f));
      settings.apply(j, f);
    } catch (const std::exception& e) {
      eng::Log::error(f + ": host settings unreadable, defaults kept: " + e.what());
    }
  }
}

// Runs `fn` from a later tick, never from inside this call, even with a delay of 0. The due time
// is on the same unscaled clock that tick compares it with.
void DesktopHost::later(float seconds, std::function<void()> fn) {
  pending_.push_back({eng::Time::unscaledTime() + seconds, std::move(fn)});
}

// The type travels as text, not as a number: type 2 with an empty message is sent as
// {"msg":"","type":"2"}.
void DesktopHost::sendResult(int type, const std::string& msg) {
  nlohmann::json j{{"type", std::to_string(type)}, {"msg", msg}};
  eng::sendMessage("SolReceive", "recieveMessageFromAndroid", j.dump());
}

float DesktopHost::screenLeft() const {
  if (screen == Screen::None) return 0;
  return static_cast<float>(std::max(0.0, screenEnd_ - eng::Time::unscaledTime()));
}

// The new screen and its times are in place before the pause is announced, so code reacting to the
// pause already sees the advert as open.
void DesktopHost::openScreen(Screen s, float seconds) {
  screen = s;
  screenStart_ = eng::Time::unscaledTime();
  screenEnd_ = screenStart_ + seconds;
  eng::Trace::write("host", {{"screen", screenName(s)}, {"event", "open"}});
  // A full-screen advert is an activity of its own: the game's activity goes to the background.
  if (s != Screen::ExitDialog) eng::notifyPause(true);
}

void DesktopHost::closeScreen(bool byPlayer) {
  Screen was = screen;
  // Taken before the game is told to resume, because a screen opened in reaction to that would
  // overwrite screenEnd_. The small margin keeps rounding from turning a full viewing into an
  // early close.
  bool finished = eng::Time::unscaledTime() + 1e-6 >= screenEnd_;
  // Cleared before the resume is announced, so a new advert requested from there is not refused as
  // already on screen.
  screen = Screen::None;
  eng::Trace::write("host", {{"screen", screenName(was)}, {"event", byPlayer ? "closed" : "ended"}});
  if (was != Screen::ExitDialog) eng::notifyPause(false);
  if (was == Screen::Rewarded) {
    // A forced result from the settings wins over what the player did. Otherwise a 15-second video
    // closed after 5 seconds gives "0" and one that ran out gives "1". The value is captured now,
    // so changing the setting during the delay does not alter it.
    std::string result = settings.videoResult.empty() ? (finished ? "1" : "0") : settings.videoResult;
    later(settings.resultDelay, [this, result] { sendResult(FromAndroid::onResult, result); });
  }
}

// Nothing is returned to the caller; requests that have an outcome queue it with later. An advert
// that is refused is only logged, and no result message follows.
void DesktopHost::request(int code, const std::string& msg) {
  switch (code) {
    case SendAndroid::InitSDK:
      later(settings.resultDelay, [this] { sendResult(FromAndroid::InitSDKSuccessful, ""); });
      break;
    case SendAndroid::Login:
      // The delay is read now but the result only when the answer falls due, so a script can still
      // change login-result while the login is pending.
      later(settings.loginDelay, [this] { sendResult(settings.loginResult, ""); });
      break;
    case SendAndroid::ShowInterVideo:
    case SendAndroid::ShowSplash:
      if (screen != Screen::None) {
        eng::Log::warning("desktop host: an advert is already on screen");
        break;
      }
      if (code == SendAndroid::ShowInterVideo && !settings.intersReady) {
        eng::Log::warning("desktop host: no interstitial ready");
        break;
      }
      // Without a window there is nobody to close a screen, so the advert is only traced: no
      // screen opens and the game is not paused.
      if (headless_) {
        eng::Trace::write(
            "host", {{"screen", code == SendAndroid::ShowInterVideo ? "interstitial" : "splash"}, {"event", "shown"}});
        break;
      }
      openScreen(code == SendAndroid::ShowInterVideo ? Screen::Interstitial : Screen::Splash,
                 code == SendAndroid::ShowInterVideo ? settings.intersSeconds : settings.splashSeconds);
      break;
    case SendAndroid::BannerAD:
      bannerShown = true;
      break;
    case SendAndroid::HideBanner:
      bannerShown = false;
      break;
    case SendAndroid::ShowRewardedVideo:
      if (!settings.videoReady) {
        eng::Log::warning("desktop host: no rewarded video ready");
        break;
      }
      if (screen != Screen::None) {
        eng::Log::warning("desktop host: an advert is already on screen");
        break;
      }
      // The video counts as watched unless a result is forced. The answer waits for the running
      // time plus the usual delay: 5 seconds of video and a delay of 0.5 give 5.5 seconds.
      // `screen` stays None throughout.
      if (headless_) {
        std::string result = settings.videoResult.empty() ? "1" : settings.videoResult;
        eng::Trace::write("host", {{"screen", "rewarded"}, {"event", "shown"}});
        later(settings.videoSeconds + settings.resultDelay,
              [this, result] { sendResult(FromAndroid::onResult, result); });
        break;
      }
      openScreen(Screen::Rewarded, settings.videoSeconds);
      break;
    case SendAndroid::Gift:
      // Any non-empty code is worth 100 coins, an empty one is invalid and gives 0. The record is
      // itself dumped to text, because it travels as the "msg" string inside the outer message.
      later(settings.resultDelay, [this, msg] {
        nlohmann::json r{
            {"propNumber", msg.empty() ? 0 : 100}, {"propType", "coin"}, {"msg", msg.empty() ? "invalid" : "ok"}};
        sendResult(FromAndroid::onRedeemResult, r.dump());
      });
      break;
    case SendAndroid::Exit:
      // No question can be shown here, so the setting answers it: true quits after the delay,
      // false ignores the request.
      if (headless_) {
        if (settings.exitAnswer) later(settings.resultDelay, [] { eng::App::quit(0); });
        break;
      }
      if (screen == Screen::ExitDialog) {
        closeScreen(true);  // the back key again dismisses the question
        break;
      }
      // The question has no time limit: the huge duration is a mere filler, as tick does not end
      // this screen. While an advert is open the request is dropped.
      if (screen == Screen::None) openScreen(Screen::ExitDialog, 1e9f);
      break;
    // The request's own text is echoed back as the result.
    case SendAndroid::queryGameData:
      later(settings.resultDelay, [this, msg] { sendResult(FromAndroid::onResourceResult, msg); });
      break;
    default:  // forum, more games, large native adverts: nothing to show on the desktop
      eng::Log::info("desktop host: request " + std::to_string(code) + " has nothing to show here");
      break;
  }
}

void DesktopHost::call(const std::string& method, const eng::ActivityArgs& args) {
  if (method == AndroidMethod::Request) {
    request(argInt(args, 0), argString(args, 1));
  } else if (method == PlatMethod::Login || method == PlatMethod::SwitchAccount) {
    // The caller names the node and the message for the answer; both are copied into the queued
    // function, since the arguments may be gone by the time it runs.
    std::string listing = argString(args, 0), back = argString(args, 1);
    later(settings.loginDelay, [listing, back, method] {
      // "data" is JSON text inside the JSON record, so the receiver has to parse twice. GFW_Login
      // wants both code 1 and "ret" 1 before it takes a login as successful.
      nlohmann::json data{{"ret", 1}, {"userId", 1}, {"accountName", "desktop"}};
      nlohmann::json rec{{"methodName", method}, {"callbackId", 0}, {"data", data.dump()}, {"errorCode", "1"}};
      eng::sendMessage(listing, back, rec.dump());
    });
  } else {
    throw eng::Error("java.lang.NoSuchMethodError: " + method);
  }
}

// The settings are read at each question, so a change by script shows in the next one.
bool DesktopHost::callBool(const std::string& method, const eng::ActivityArgs&) {
  if (method == AndroidMethod::IntersReady) return settings.intersReady;
  if (method == AndroidMethod::VideoReady) return settings.videoReady;
  if (method == AndroidMethod::BigNativeReady) return settings.bigNativeReady;
  if (method == AndroidMethod::SupportsExit) return settings.supportExit;
  throw eng::Error("java.lang.NoSuchMethodError: " + method);
}

std::string DesktopHost::callString(const std::string& method, const eng::ActivityArgs& args) {
  if (method != PlatMethod::Action) throw eng::Error("java.lang.NoSuchMethodError: " + method);
  // The node, the message, the action id and the payload are all required, even for actions that
  // use only the id; a missing one throws before anything is answered.
  std::string listing = argString(args, 0), back = argString(args, 1);
  int id = argInt(args, 2);
  std::string payload = argString(args, 3);
  // Queues a success event for an advert action. Capturing by reference is fine for this helper,
  // which runs only during the call; the function it queues holds copies.
  auto answerLater = [&](int event) {
    // Parsing without exceptions: a malformed payload gives a discarded value, which is not an
    // object, so the event still goes out but carries no placement id.
    nlohmann::json in = nlohmann::json::parse(payload, nullptr, false);
    nlohmann::json data{{"ret", 1}};
    // Copied with its JSON type unchanged, number or text. The advert module needs it to find the
    // callback waiting for this placement.
    if (in.is_object() && in.contains("placementId")) data["placementId"] = in["placementId"];
    if (in.is_object() && in.contains("appAdTypes")) data["adType"] = in["appAdTypes"];
    // The event number takes the place of an error code: "errorCode" tells a create answer from a
    // show answer, as "methodName" is the same for both.
    nlohmann::json rec{{"methodName", PlatMethod::Action},
                       {"callbackId", 0},
                       {"data", data.dump()},
                       {"errorCode", std::to_string(event)}};
    later(settings.resultDelay, [listing, back, text = rec.dump()] { eng::sendMessage(listing, back, text); });
  };
  switch (id) {
    case actionGetChannelId:
      return "desktop";
    case actionMobileResolution:
      return "720*1280";
    case atction_GetDesignSize:
      return "1";
    case action_GetAdvertType:
      return "{}";
    case action_CreateAdvert:
      answerLater(event_CreateAdvert);
      return "";
    case action_ShowAdvert:
      answerLater(event_ShowAdvert);
      return "";
    default:
      return "";
  }
}

// Due entries are moved out of pending_ before any of them runs, because an answer may call later,
// and growing the vector inside the loop would invalidate its iterators. An answer queued that way
// waits for the next tick, even with no delay.
void DesktopHost::tick() {
  double now = eng::Time::unscaledTime();
  // Due answers, oldest first; an answer may queue another.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so answers due at the same moment go out in the order they were requested.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  for (auto& p : due) p.fn();
  // Only adverts run out by themselves; the exit question stays until it is answered. This comes
  // after the answers, so a result queued by closing goes out in a later tick.
  if ((screen == Screen::Interstitial || screen == Screen::Splash || screen == Screen::Rewarded) &&
      now + 1e-6 >= screenEnd_)
    closeScreen(false);
}

// Leaves 30 units to the right and upper edges: the button starts 130 before the edge and is 100
// wide. draw and takePointer both use this rectangle, so picture and touch area agree.
eng::Rect DesktopHost::rewardCloseButton() {
  return {eng::kDesignWidth / 2 - 130, eng::kDesignHeight / 2 - 130, 100, 100};
}
// Yes spans x from -230 to -40 and No from 40 to 230, mirror images with a gap of 80 between them.
eng::Rect DesktopHost::exitYesButton() { return {-230, -140, 190, 90}; }
eng::Rect DesktopHost::exitNoButton() { return {40, -140, 190, 90}; }

// True means the event is taken and must not reach the game. With no screen open, only the banner
// strip takes events; an open screen takes them all, wherever they land.
bool DesktopHost::takePointer(const eng::PointerEvent& e) {
  if (screen == Screen::None) {
    return bannerShown && e.pos.y <= kScreen.y + settings.bannerHeight;
  }
  // Only a press acts on a screen; moves and releases are swallowed without effect.
  if (e.type != eng::PointerEvent::Down) return true;
  switch (screen) {
    case Screen::Interstitial:
    case Screen::Splash:
      closeScreen(true);
      break;
    case Screen::Rewarded:
      // Closing through the button before the time is up costs the reward, unless a result is
      // forced.
      if (rewardCloseButton().contains(e.pos)) closeScreen(true);
      break;
    case Screen::ExitDialog:
      if (exitYesButton().contains(e.pos)) {
        closeScreen(true);
        eng::Log::info("desktop host: quit");
        eng::App::quit(0);
      } else if (exitNoButton().contains(e.pos)) {
        closeScreen(true);
      }
      break;
    default:
      break;
  }
  return true;
}

void DesktopHost::draw(eng::RenderContext& rc) {
  eng::TextStyle title;
  title.fontSize = 44;
  title.bold = true;
  eng::TextStyle small;
  small.fontSize = 28;
  // The banner gives way to any open screen, the same rule takePointer follows.
  if (bannerShown && screen == Screen::None) {
    eng::Rect strip{kScreen.x, kScreen.y, kScreen.w, settings.bannerHeight};
    rc.fillRect(strip, eng::Color::rgb255(250, 250, 245));
    rc.fillRect({strip.x, strip.y + strip.h - 3, strip.w, 3}, eng::Color::rgb255(200, 200, 190));
    eng::TextStyle s = small;
    s.color = eng::Color::rgb255(40, 40, 40);
    rc.drawText(i18n::text(i18n::tr("host.banner")), strip, s);
  }
  if (screen == Screen::None) return;
  // Rounded up, so 4.2 seconds left shows 5, and 0 appears only when the time is really over.
  int left = static_cast<int>(std::ceil(screenLeft()));
  switch (screen) {
    case Screen::Interstitial:
    case Screen::Splash: {
      bool inters = screen == Screen::Interstitial;
      rc.fillRect(kScreen, inters ? eng::Color::rgb255(28, 40, 70) : eng::Color::rgb255(240, 240, 240));
      eng::TextStyle t = title;
      if (!inters) t.color = eng::Color::rgb255(30, 30, 30);
      rc.drawText(i18n::text(i18n::tr(inters ? "host.interstitial" : "host.splash")), {-300, 60, 600, 120}, t);
      eng::TextStyle s = small;
      if (!inters) s.color = eng::Color::rgb255(60, 60, 60);
      rc.drawText(i18n::text(i18n::tr("host.closesIn", {{"n", left}})), {-300, -60, 600, 80}, s);
      break;
    }
    case Screen::Rewarded: {
      rc.fillRect(kScreen, eng::Color::rgb255(12, 12, 16));
      rc.drawText(i18n::text(i18n::tr("host.rewarded")), {-300, 120, 600, 120}, title);
      eng::TextStyle big = title;
      big.fontSize = 120;
      rc.drawText(std::to_string(left), {-200, -120, 400, 200}, big);
      // The lower bound avoids dividing by zero when video-seconds is 0. With 10 seconds in total
      // and 4 left, `done` is 0.6 and the bar is 360 of its 600 units wide.
      float total = std::max(0.001f, static_cast<float>(screenEnd_ - screenStart_));
      float done = std::clamp(1.0f - screenLeft() / total, 0.0f, 1.0f);
      rc.fillRect({-300, -200, 600, 16}, eng::Color::rgb255(60, 60, 70));
      rc.fillRect({-300, -200, 600 * done, 16}, eng::Color::rgb255(250, 200, 60));
      rc.drawText(i18n::text(i18n::tr(left > 0 ? "host.rewardLost" : "host.rewardEarned")), {-300, -300, 600, 60},
                  small);
      auto b = rewardCloseButton();
      rc.fillRect(b, eng::Color::rgb255(80, 80, 90));
      rc.drawText("X", b, title);
      break;
    }
    case Screen::ExitDialog: {
      // Drawn as the game's own panels are: the dimmed screen, a rounded card with a ribbon, two
      // glossy buttons; flat shapes in the same colours where a picture is missing.
      auto picture = [&rc](const char* path, const eng::Rect& r, eng::Color fallback) {
        if (auto sp = eng::Resources::trySprite(path))
          rc.drawSprite(*sp, r, 0, {1, 1, 1, 1});
        else
          rc.fillRect(r, fallback);
      };
      rc.fillRect(kScreen, eng::Color(0, 0, 0, 0.6f));
      picture("UI/Common/panel", {-280, -200, 560, 400}, eng::Color::rgb255(34, 30, 72));
      picture("UI/Common/ribbon", {-220, 150, 440, 100}, eng::Color::rgb255(230, 70, 110));
      eng::TextStyle t = title;
      t.outline = 2;
      t.outlineColor = eng::Color(0, 0, 0, 0.5f);
      rc.drawText(i18n::text(i18n::tr("quit.title")), {-220, 150, 440, 100}, t);
      eng::TextStyle q = small;
      q.color = eng::Color::rgb255(196, 208, 255);
      rc.drawText(i18n::text(i18n::tr("quit.question")), {-260, 10, 520, 100}, q);
      eng::TextStyle b = small;
      b.bold = true;
      b.outline = 2;
      b.outlineColor = eng::Color(0, 0, 0, 0.4f);
      picture("UI/Common/btn_orange", exitYesButton(), eng::Color::rgb255(240, 150, 50));
      rc.drawText(i18n::text(i18n::tr("quit.yes")), exitYesButton(), b);
      picture("UI/Common/btn_green", exitNoButton(), eng::Color::rgb255(60, 190, 110));
      rc.drawText(i18n::text(i18n::tr("quit.no")), exitNoButton(), b);
      break;
    }
    default:
      break;
  }
}

// ---- installation

DesktopHost* desktopHost() { return installed().host.get(); }

// The previous host's overlay and pointer filter are removed first, or it would go on drawing and
// taking events beside the new one. Both new functions hold a shared pointer, so the host stays
// alive as long as they are registered.
void attachDesktopHost(std::shared_ptr<DesktopHost> host) {
  auto& in = installed();
  if (in.overlay) eng::removeOverlay(in.overlay);
  if (in.filter) eng::removePointerFilter(in.filter);
  in.host = host;
  eng::setCurrentActivity(host);
  in.overlay = eng::addOverlay([host](eng::RenderContext& rc) { host->draw(rc); });
  in.filter = eng::addPointerFilter([host](const eng::PointerEvent& e) { return host->takePointer(e); });
  eng::World::get().addSystem(std::make_unique<HostSystem>(host));
  SDKManager::backKeyExits = true;  // escape stands in for the device's back key
}

// Only registers the script command and the init step; until that step has run, desktopHost() is
// null and a setting from a script has no effect.
void installDesktopHost() {
  eng::ScriptCommand cmd;
  cmd.minArgs = 2;
  cmd.maxArgs = 2;
  cmd.usage = "host KEY VALUE";
  // Tries the value on a throwaway HostSettings, so a wrong key or value throws here without
  // touching the live host. "pause" is handled apart because it is an action, not a setting.
  cmd.validate = [](const std::vector<std::string>& a) {
    if (a[0] == "pause") {
      parseBool(a[1], a[0]);
      return;
    }
    HostSettings probe;
    probe.set(a[0], a[1]);
  };
  cmd.run = [](const std::vector<std::string>& a) {
    if (a[0] == "pause") {
      eng::notifyPause(parseBool(a[1], a[0]));
    } else if (auto* h = desktopHost()) {
      h->settings.set(a[0], a[1]);
      eng::Trace::write("host", {{"setting", a[0]}, {"value", a[1]}});
    }
    return eng::ScriptStep{};
  };
  eng::Script::addCommand("host", cmd);
  // Put off until init, because only then can the running app be asked whether it is headless.
  eng::App::onInit([] {
    bool headless = eng::App::current() && eng::App::current()->headless();
    auto host = std::make_shared<DesktopHost>(headless);
    host->loadSettings();
    attachDesktopHost(host);
    // Looks the host up on each call instead of capturing it, so it follows a replaced host and
    // answers false once the reset has cleared it.
    PlatformHooks::advertNetwork = [] {
      auto* h = desktopHost();
      return h && h->settings.simulatedAdverts;
    };
  });
}

namespace {
// The host's system went with the world; its overlay and pointer filter go here.
const bool kProcessState =
    eng::ProcessState::add({"desktop host", eng::ResetStage::Platform, eng::Lifetime::Process, [] {
                              auto& in = installed();
                              if (in.overlay) eng::removeOverlay(in.overlay);
                              if (in.filter) eng::removePointerFilter(in.filter);
                              in = Installed{};
                            }});
}  // namespace
