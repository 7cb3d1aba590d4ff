/*
 * Carries the game's requests and readiness queries to the host activity, and also provides a
 * bridge that only logs. Instance keeps one object for the process; its request methods each add a
 * fixed code and go through SendMessageToAndroid, its flag methods through query. Both of those
 * catch whatever the host call throws, so a caller sees a lost request or a false answer, not an
 * exception. Results arrive later through the handler fields of the same object, so replacing it
 * also drops the handlers set on it.
 */
#include "platform/velsk_interface.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/trace.h"

namespace {
// Built on first use, so the order in which static objects of different source files are
// initialised does not matter.
std::unique_ptr<VelskInterface>& instancePtr() {
  static std::unique_ptr<VelskInterface> p;
  return p;
}
}  // namespace

bool rewardVideoWatched(const std::string& code) {
  // An exact text comparison: "1" counts as watched, while "01", "true" or an empty code does not.
  const bool watched = code == "1";
  eng::Log::info(watched ? "VideoCallBack:视频播放成功" : "VideoCallBack:视频播放失败");
  return watched;
}

VelskInterface& VelskInterface::Instance() {
  auto& p = instancePtr();
  // The constructor looks the activity up, so the host has to be installed before the first call
  // of Instance.
  if (!p) p = std::make_unique<SDKInterfaceAndroid>();
  return *p;
}

void VelskInterface::resetForTests(std::unique_ptr<VelskInterface> replacement) {
  // Destroys the previous object, so references obtained from Instance earlier must not be used
  // afterwards.
  instancePtr() = std::move(replacement);
}

// ---- SDKInterfaceAndroid

SDKInterfaceAndroid::SDKInterfaceAndroid() : jo(eng::currentActivity()) {}
SDKInterfaceAndroid::SDKInterfaceAndroid(std::shared_ptr<eng::Activity> activity) : jo(std::move(activity)) {}

void SDKInterfaceAndroid::SendMessageToAndroid(int Type, const std::string& msg) {
  // Traced before the call, so a request that then fails still appears in the trace.
  eng::Trace::write("bridge-out", {{"code", Type}, {"msg", msg}});
  eng::ActivityArgs args{static_cast<int32_t>(Type), msg};
  try {
    // Thrown into the handler below, so a null activity is logged the same way as a failed call.
    if (!jo) throw eng::Error("no host activity");
    jo->call(AndroidMethod::Request, args);
  } catch (const std::exception& e) {
    eng::Log::error(std::string(AndroidMethod::Request) + " " + eng::describeArgs(args) + " failed: " + e.what());
  } catch (...) {
    // Reached for a thrown object that is not a std::exception and so has no text to log.
    eng::Log::error(std::string(AndroidMethod::Request) + " " + eng::describeArgs(args) + " failed");
  }
}

bool SDKInterfaceAndroid::query(const char* method) {
  bool answer = false;
  try {
    if (!jo) throw eng::Error("no host activity");
    answer = jo->callBool(method, {});
  } catch (const std::exception& e) {
    eng::Log::error(std::string(method) + " failed: " + e.what());
    answer = false;
  } catch (...) {
    eng::Log::error(std::string(method) + " failed");
    answer = false;
  }
  // Traced after the call because the record includes the answer. A failed query shows as false
  // here, like a real no; the error log tells them apart.
  eng::Trace::write("bridge-out", {{"query", method}, {"answer", answer}});
  return answer;
}

void SDKInterfaceAndroid::Login() { SendMessageToAndroid(SendAndroid::Login, ""); }
void SDKInterfaceAndroid::Gift(const std::string& msg) { SendMessageToAndroid(SendAndroid::Gift, msg); }
void SDKInterfaceAndroid::ShowBanner(const std::string& msg) { SendMessageToAndroid(SendAndroid::BannerAD, msg); }
void SDKInterfaceAndroid::HideBanner() { SendMessageToAndroid(SendAndroid::HideBanner, ""); }
void SDKInterfaceAndroid::ShowSplash() { SendMessageToAndroid(SendAndroid::ShowSplash, ""); }
void SDKInterfaceAndroid::ShowInters() { SendMessageToAndroid(SendAndroid::ShowInterVideo, ""); }
// Sends code 5; the outcome comes back separately as code 7. The two directions number their codes
// independently: 4 is BannerAD going out but Exit coming in.
void SDKInterfaceAndroid::ShowReward() { SendMessageToAndroid(SendAndroid::ShowRewardedVideo, ""); }
void SDKInterfaceAndroid::Exit() { SendMessageToAndroid(SendAndroid::Exit, ""); }
void SDKInterfaceAndroid::queryGameData(const std::string& Url) {
  SendMessageToAndroid(SendAndroid::queryGameData, Url);
}
void SDKInterfaceAndroid::Openforum() { SendMessageToAndroid(SendAndroid::OpenMoment, ""); }
void SDKInterfaceAndroid::showBigNative() { SendMessageToAndroid(SendAndroid::showBigNative, ""); }
void SDKInterfaceAndroid::hideBigNative() { SendMessageToAndroid(SendAndroid::hideBigNative, ""); }
void SDKInterfaceAndroid::checkBigNative() { SendMessageToAndroid(SendAndroid::checkBigNative, ""); }
void SDKInterfaceAndroid::OpenMoreGame() { SendMessageToAndroid(SendAndroid::OpenMoreGame, ""); }
bool SDKInterfaceAndroid::getBigNativeFlag() { return query(AndroidMethod::BigNativeReady); }
bool SDKInterfaceAndroid::getIntersFlag() { return query(AndroidMethod::IntersReady); }
bool SDKInterfaceAndroid::getVideoFlag() { return query(AndroidMethod::VideoReady); }
bool SDKInterfaceAndroid::isSupportExit() { return query(AndroidMethod::SupportsExit); }

// ---- SDKInterfaceDefault

void SDKInterfaceDefault::Login() { eng::Log::info("登录"); }
void SDKInterfaceDefault::Gift(const std::string& msg) { eng::Log::info("兑换礼品：" + msg); }
void SDKInterfaceDefault::ShowBanner(const std::string& msg) { eng::Log::info("显示Banner:" + msg); }
void SDKInterfaceDefault::HideBanner() { eng::Log::info("HideBanner"); }
void SDKInterfaceDefault::ShowSplash() { eng::Log::info("显示闪屏"); }
void SDKInterfaceDefault::ShowInters() { eng::Log::info("显示插屏视频"); }
// Only logs: no result handler is called, so a caller waiting for OnRewardVideo gets no answer
// although getVideoFlag is true.
void SDKInterfaceDefault::ShowReward() { eng::Log::info("显示激励视频"); }
void SDKInterfaceDefault::Exit() { eng::Log::info("退出"); }
void SDKInterfaceDefault::queryGameData(const std::string& Url) { eng::Log::info("查询游戏数据：" + Url); }
void SDKInterfaceDefault::Openforum() { eng::Log::info("打开论坛"); }
void SDKInterfaceDefault::showBigNative() { eng::Log::info("showBigNative"); }
void SDKInterfaceDefault::hideBigNative() { eng::Log::info("hideBigNative"); }
void SDKInterfaceDefault::checkBigNative() { eng::Log::info("checkBigNative"); }
void SDKInterfaceDefault::OpenMoreGame() { eng::Log::info("打开更多游戏"); }

namespace {
// A reset drops the object, so the next Instance call looks the activity up again and starts with
// no handlers set.
const bool kProcessState = eng::ProcessState::add(
    {"host bridge", eng::ResetStage::Platform, eng::Lifetime::Process, [] { VelskInterface::resetForTests(); }});
}  // namespace
