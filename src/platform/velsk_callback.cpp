/*
 * Turns a JSON message from the host into a call of one result handler stored in VelskInterface.
 * InitCallback supplies the component that receives the engine message, recieveMessageFromAndroid
 * parses the envelope, Dowork picks the case by code, and the On methods call the matching handler
 * if one is set. A message that fails to parse is logged and dropped before a handler runs.
 * InitCallback and onDestroy take the same mutex around the static instance pointer, which is
 * cleared when the component goes or the process state is reset.
 */
#include "platform/velsk_callback.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "platform/bridge_json.h"
#include "platform/velsk_interface.h"

VelskCallback* VelskCallback::_instance = nullptr;
std::mutex VelskCallback::_lock;

namespace {
// The receiver's node goes with the world; the pointer to it goes with it.
const bool kProcessState = eng::ProcessState::add({"host bridge receiver", eng::ResetStage::Platform,
                                                   eng::Lifetime::Process, [] { VelskCallback::_instance = nullptr; }});
}  // namespace

VelskCallback* VelskCallback::InitCallback() {
  // Held through both lookup and creation, so two first callers cannot each add a receiver. The
  // mutex is not recursive: nothing that runs while the component is being added may call
  // InitCallback again.
  std::lock_guard<std::mutex> lk(_lock);
  if (!_instance) {
    auto& w = eng::World::get();
    eng::Node* n = w.findAny("SolReceive");
    if (!n) {
      n = w.persistentRoot().createChild("SolReceive");
      _instance = n->addComponent<VelskCallback>();
    } else {
      _instance = n->getComponent<VelskCallback>();
      if (!_instance) _instance = n->addComponent<VelskCallback>();
      // A node at the top of the loaded scene would go away with it, so it is moved to the kept
      // ones. A node deeper in a tree stays where it is and lives as long as its parents.
      if (!n->parent() || n->parent() == &w.sceneRoot()) w.dontDestroyOnLoad(n);
    }
  }
  return _instance;
}

void VelskCallback::onDestroy() {
  std::lock_guard<std::mutex> lk(_lock);
  // Compared first, so that destroying another receiver does not clear the pointer to the one in
  // use.
  if (_instance == this) _instance = nullptr;
}

void VelskCallback::recieveMessageFromAndroid(const std::string& data) {
  // This only shortens what goes into the trace; parseObject below still gets the whole text.
  bool tooLong = data.size() > bridge_json::kMaxMessageBytes;
  eng::Trace::write("bridge-in", {{"data", tooLong ? bridge_json::preview(data) : data}});
  int type = 0;
  std::string msg;
  try {
    auto j = bridge_json::parseObject(data, "message");
    auto it = j.find("type");
    if (it == j.end()) throw eng::Error("message has no \"type\"");
    type = bridge_json::parseInt32(bridge_json::text(*it), "\"type\"");
    msg = bridge_json::textOr(j, "msg");
  } catch (const std::exception& e) {
    eng::Log::error(std::string("SolReceive dropped a message: ") + e.what() + ": " + bridge_json::preview(data));
    return;
  }
  // Called outside the try block, so an exception from a handler is not reported as a malformed
  // message.
  Dowork(type, msg);
}

void VelskCallback::Dowork(int Type, const std::string& msg) {
  // For example, type 7 with msg "1" takes the onResult case and ends in the OnRewardVideo handler
  // with "1".
  switch (Type) {
    case FromAndroid::InitSDKSuccessful:
      eng::Log::info(
          "Kestrin InitSDKSuccessful ================================= ORBSDK =============================== "
          "调用成功");
      OnInitSDKSuccessful();
      break;
    case FromAndroid::InitSDKFail:
      eng::Log::info(
          "Kestrin InitSDKFail ================================= ORBSDK =============================== 调用失败");
      OnInitSDKFail();
      break;
    case FromAndroid::LoginSuccess:
      eng::Log::info(
          "Kestrin LoginSuccess=================================ORBSDK===============================调用成功");
      OnLoginSuccess();
      break;
    case FromAndroid::LoginFail:
      eng::Log::info(
          "Kestrin LoginFail====================================ORBSDK===============================调用失败");
      OnLoginFail();
      break;
    case FromAndroid::onRedeemResult: {
      int propNumber = 0;
      std::string propType, inner;
      try {
        // The redeem payload is itself a JSON object inside the msg text, hence the second parse.
        // All three keys must be present, so a partial result is dropped as a whole and the
        // handler is not called.
        auto j = bridge_json::parseObject(msg, "redeem result");
        for (const char* key : {"propNumber", "propType", "msg"})
          if (!j.contains(key)) throw eng::Error(std::string("redeem result has no \"") + key + "\"");
        propNumber = bridge_json::parseInt32(bridge_json::text(j["propNumber"]), "\"propNumber\"");
        propType = bridge_json::text(j["propType"]);
        inner = bridge_json::text(j["msg"]);
      } catch (const std::exception& e) {
        eng::Log::error(std::string("SolReceive dropped a message: ") + e.what() + ": " + bridge_json::preview(msg));
        return;
      }
      OnRedeemResult(propNumber, propType, inner);
      break;
    }
    case FromAndroid::onResult:
      OnRewardVideo(msg);
      break;
    case FromAndroid::onResourceResult:
      OnResourceResult(msg);
      break;
    case FromAndroid::LogOut:
      OnLoginOut();
      break;
    case FromAndroid::onSwitchAccount:
      OnSwitchAccount();
      break;
    default:
      break;  // 4 (Exit) and unknown codes
  }
}

void VelskCallback::OnInitSDKSuccessful() {
  if (auto h = VelskInterface::Instance().OnInitSDKSuccessful) h();
}
void VelskCallback::OnInitSDKFail() {
  if (auto h = VelskInterface::Instance().OnInitSDKFail) h();
}
void VelskCallback::OnLoginSuccess() {
  // A copy: the handler may replace itself while it runs.
  if (auto h = VelskInterface::Instance().OnLoginSuccess) {
    h();
    // Set after the handler returns, so the handler still sees the old value.
    IsLogin = true;
  }
}
void VelskCallback::OnLoginFail() {
  if (auto h = VelskInterface::Instance().OnLoginFail) h();
}
void VelskCallback::OnLoginOut() {
  if (auto h = VelskInterface::Instance().OnLoginOut) h();
}
void VelskCallback::OnSwitchAccount() {
  if (auto h = VelskInterface::Instance().OnSwitchAccount) h();
}
void VelskCallback::OnRewardVideo(const std::string& code) {
  // The handler stays stored after the call, so a second answer from the host runs it again. One
  // that grants something must guard against that itself, as DailyPanel::signIn does with bSigned.
  if (auto h = VelskInterface::Instance().OnRewardVideo) h(code);
}
void VelskCallback::OnRedeemResult(int propNumber, const std::string& propType, const std::string& msg) {
  if (auto h = VelskInterface::Instance().OnRedeemResult) h(propNumber, propType, msg);
}
void VelskCallback::OnResourceResult(const std::string& msg) {
  if (auto h = VelskInterface::Instance().OnResourceResult) h(msg);
}
