/*
 * Starts the login when the component awakes, unless the player is already logged in, then
 * schedules the first banner and loads the legal texts. The success handler sets IsLogin, the flag
 * that makes later instances skip login and banner.
 */
#include "platform/first_in.h"

#include <functional>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/privacy_policy_tool.h"
#include "platform/sdk_manager.h"
#include "platform/velsk_callback.h"
#include "platform/velsk_interface.h"

namespace {

struct LoginHandlers {
  std::function<void()> success = [] {
    eng::Log::info("登录成功,进入游戏...");
    VelskCallback::InitCallback()->IsLogin = true;
  };
  std::function<void()> fail = [] { eng::Log::error("登录失败！"); };
  std::function<void()> initOk = [] { eng::Log::info("初始化成功，登录游戏"); };
  std::function<void()> initFail = [] { eng::Log::info("SDK初始化失败！"); };
};

// Holds only a weak reference, since the node may be destroyed during the wait; the banner is then
// dropped.
gdk_routine bannerLater(eng::NodeRef owner) {
  co_yield std::make_shared<gdk_waitForSeconds>(FirstIn::kBannerDelay);
  if (eng::lock(owner)) SDKManager::Instance().ShowBanner("0");
}

}  // namespace

void FirstIn::setLoginHandlers() {
  static const LoginHandlers handlers;
  VelskInterface& bridge = VelskInterface::Instance();
  bridge.OnLoginSuccess = handlers.success;
  bridge.OnLoginFail = handlers.fail;
  bridge.OnInitSDKSuccessful = handlers.initOk;
  bridge.OnInitSDKFail = handlers.initFail;
}

void FirstIn::awake() {
  // The handlers must be in place before Login(), so that its result finds them however soon it
  // arrives.
  setLoginHandlers();
  if (!VelskCallback::InitCallback()->IsLogin) {
    SDKManager::Instance().Login();
    VelskCallback::InitCallback()->IsShowLogin = true;
    banner_ = gdk_coroutine::Instance().StartCoroutine(bannerLater(node()->weak()));
    eng::World::get().dontDestroyOnLoad(node());
  }
  PrivacyPolicyTool::LoadUserAgreement();
}

// banner_ is empty when awake() found the player already logged in, so there may be nothing to
// stop.
void FirstIn::onDestroy() {
  // The routine belongs to this component: it ends with it.
  if (banner_) gdk_coroutine::Instance().StopCoroutine(banner_);
  banner_.reset();
}
