/*
 * Decides when advert, login and exit requests reach VelskInterface, and keeps the timing and
 * pause state behind those decisions. Requests to show an advert pass HasAdverts() first; update()
 * runs the delayed interstitial and the back key, and the pause listener handles the return to the
 * game. ShowReward() dispatches ReturnGame, which lowers a flag so that coming back from the video
 * does not bring up another advert.
 */
#include "platform/sdk_manager.h"

#include "engine/activity.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/platform_hooks.h"
#include "platform/velsk_callback.h"
#include "platform/velsk_interface.h"

// ---- TimerTool

bool TimerTool::IsHaveShowSplash = false;
// Starts false, so in Fenn the first return that gets as far as the advert choice only raises it
// and the next one shows a splash. The interstitial flag starts true, so Larch can show one at
// once.
bool TimerTool::IsFirstShowSplash = false;
bool TimerTool::IsFirstShowInters = true;
std::optional<std::chrono::system_clock::time_point> TimerTool::LastDateTime;

void TimerTool::SetLastDateTime() { LastDateTime = PlatformHooks::now(); }

// Whole seconds since the stamp, fraction dropped: 9.9 counts as 9. Without a stamp it sets one
// and starts from about 0. The clock is the wall clock, so setting it back can make the result
// negative.
int TimerTool::GetSpawn() {
  if (!LastDateTime) LastDateTime = PlatformHooks::now();
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(PlatformHooks::now() - *LastDateTime).count());
}

void TimerTool::reset() {
  IsHaveShowSplash = false;
  IsFirstShowSplash = false;
  IsFirstShowInters = true;
  LastDateTime.reset();
}

// ---- SDKManager

namespace {
// On Android the back key leaves the game; elsewhere only a host that stands in for it says so.
#ifdef __ANDROID__
constexpr bool kBackKeyExits = true;
#else
constexpr bool kBackKeyExits = false;
#endif
}  // namespace

bool SDKManager::backKeyExits = kBackKeyExits;
SDKManager* SDKManager::_instance = nullptr;

SDKManager& SDKManager::Instance() {
  if (!_instance) {
    eng::Node* n = eng::World::get().persistentRoot().createChild("SDKManager");
    _instance = n->addComponent<SDKManager>();
    VelskCallback::InitCallback();
  }
  return *_instance;
}

void SDKManager::awake() {
  // Without this the first update() would count all the time before the manager existed as one
  // frame.
  lastRealTime = static_cast<float>(eng::Time::unscaledTime());
  pauseListener_ = eng::addPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void SDKManager::start() { EventManager::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, this); }

void SDKManager::onDestroy() {
  eng::removePauseListener(pauseListener_);
  if (auto* em = EventManager::existing()) em->UnRegisterClientEventListener(ClientEventType::ReturnGame, this);
  // A retry left running would call Instance() after the pointer is cleared and so create a new
  // manager.
  if (cor) gdk_coroutine::Instance().StopCoroutine(cor);
  if (_instance == this) _instance = nullptr;
}

void SDKManager::update() {
  if (backKeyExits && eng::Input::keyPressed("escape")) backKey ? backKey() : Exit();
  if (backKeyExits && eng::Input::keyPressed("ac home")) Exit();
  float now = static_cast<float>(eng::Time::unscaledTime());
  offsetRealTime = now - lastRealTime;
  lastRealTime = now;
  if (IsShow) {
    // Unscaled time keeps the one-second delay independent of the game's time scale. With frames
    // of 0.4 s the timer reads 0.4, 0.8, 1.2 and fires on the third.
    timer += offsetRealTime;
    if (timer >= 1.0f) {
      if (VelskInterface::Instance().getIntersFlag()) VelskInterface::Instance().ShowInters();
      timer = 0;
      IsShow = false;  // one that is not ready is dropped, not retried
    }
  }
}

// An empty hook counts as no network.
bool SDKManager::HasAdverts() { return PlatformHooks::advertNetwork && PlatformHooks::advertNetwork(); }

void SDKManager::ShowBanner(const std::string& msg) {
  if (HasAdverts()) VelskInterface::Instance().ShowBanner(msg);
}
// Not gated by HasAdverts(), so a banner already up can still be hidden after the answer turns
// false.
void SDKManager::HidenBanner() { VelskInterface::Instance().HideBanner(); }

// Only arms the timer in update(). A second call within the delay restarts it, so both requests
// end in one interstitial.
void SDKManager::ShowInters() {
  if (!HasAdverts()) return;
  IsShow = true;
  timer = 0;
}

void SDKManager::ShowInters2() {
  if (HasAdverts() && IsInterFlag()) VelskInterface::Instance().ShowInters();
}

bool SDKManager::IsInterFlag() { return VelskInterface::Instance().getIntersFlag(); }
bool SDKManager::IsVideoFlag() { return VelskInterface::Instance().getVideoFlag(); }

void SDKManager::ShowReward() {
  if (!HasAdverts()) return;
  if (!VelskInterface::Instance().getVideoFlag()) return;
  // Sent before the video opens, so the flag is already down when the video's closing resumes the
  // game.
  EventManager::Instance().DispatchClientEvent(ClientEventType::ReturnGame);
  VelskInterface::Instance().ShowReward();
}

// Requests at 0, 6 and 12 seconds give a splash, an interstitial if one is ready, and a splash:
// the one at 6 leaves the stamp at 0, so the third sees 12.
void SDKManager::ShowSplash() {
  if (!HasAdverts()) return;
  if (TimerTool::IsHaveShowSplash) {
    if (TimerTool::GetSpawn() < 10) {
      ShowInters2();  // too soon after the last splash; its time stamp stays
      return;
    }
    VelskInterface::Instance().ShowSplash();
  } else {
    VelskInterface::Instance().ShowSplash();
    TimerTool::IsHaveShowSplash = true;
  }
  TimerTool::SetLastDateTime();
}

void SDKManager::Login() {
  if (VelskCallback::InitCallback()->IsLogin) {
    eng::Log::info("玩家已经登录");
    return;
  }
  VelskInterface::Instance().Login();
}

void SDKManager::Exit() { VelskInterface::Instance().Exit(); }
void SDKManager::GetGift(const std::string& code) { VelskInterface::Instance().Gift(code); }
void SDKManager::QueryGameDate(const std::string& url) { VelskInterface::Instance().queryGameData(url); }

namespace {
gdk_routine loginRetry() {
  co_yield std::make_shared<gdk_waitForSeconds>(2.5f);
  auto* cb = VelskCallback::InitCallback();
  // Tested again because the login may have succeeded during the wait.
  if (!cb->IsLogin && cb->IsShowLogin) {
    SDKManager::Instance().Login();
    cb->IsShowLogin = true;
  }
}
}  // namespace

// Acts on resume only. An unfinished login comes before adverts, and stopping the earlier
// coroutine keeps a single retry waiting however often the player switches away.
void SDKManager::OnApplicationPause(bool paused) {
  if (paused) return;
  auto* cb = VelskCallback::InitCallback();
  if (!cb->IsLogin && cb->IsShowLogin) {
    if (cor) gdk_coroutine::Instance().StopCoroutine(cor);
    cor = gdk_coroutine::Instance().StartCoroutine(loginRetry());
  } else if (Version::IsLarch()) {
    // A lowered flag skips one return and is raised again: after a rewarded video the first return
    // shows nothing, the next one may show an interstitial.
    if (TimerTool::IsFirstShowInters)
      ShowInters2();
    else
      TimerTool::IsFirstShowInters = true;
  } else if (Version::IsFenn()) {
    if (TimerTool::IsFirstShowSplash)
      ShowSplash();
    else
      TimerTool::IsFirstShowSplash = true;
  }
}

void SDKManager::OnClientEventHandler(ClientEventType type, const std::vector<std::any>&) {
  if (type != ClientEventType::ReturnGame) return;
  if (Version::IsLarch()) TimerTool::IsFirstShowInters = false;
  if (Version::IsFenn()) TimerTool::IsFirstShowSplash = false;
}

namespace {
const bool kProcessState =
    eng::ProcessState::add({"sdk manager", eng::ResetStage::Platform, eng::Lifetime::Process, [] {
                              // Drops the pointer without destroying the node; the next Instance()
                              // builds a new manager.
                              SDKManager::_instance = nullptr;
                              SDKManager::backKeyExits = kBackKeyExits;
                              TimerTool::reset();
                            }});
}  // namespace
