#pragma once
// The receiver of the host's results: a component on the node "SolReceive", which survives
// scene loads. The host sends it the engine message "recieveMessageFromAndroid" with one JSON
// object {"type": code, "msg": payload}; the code picks the result handler of VelskInterface.
#include <mutex>
#include <string>

#include "engine/messages.h"
#include "engine/node.h"

class VelskCallback : public eng::Component {
 public:
  /// The receiver, created on first use: the component of an existing node named "SolReceive"
  /// is taken when there is one, otherwise the node is created and kept across scene loads.
  static VelskCallback* InitCallback();

  /// The engine message entry. The message is untrusted: one that is not a JSON object, has no
  /// decimal "type", or is too long is dropped with one engine error.
  void recieveMessageFromAndroid(const std::string& data);
  /// Dispatch by result code.
  void Dowork(int Type, const std::string& msg);

  void OnInitSDKSuccessful();
  void OnInitSDKFail();
  /// Calls the login-success handler; only when one was set, the player counts as logged in.
  void OnLoginSuccess();
  void OnLoginFail();
  void OnLoginOut();
  void OnSwitchAccount();
  void OnRewardVideo(const std::string& code);
  void OnRedeemResult(int propNumber, const std::string& propType, const std::string& msg);
  void OnResourceResult(const std::string& msg);

  void onDestroy() override;

  bool IsLogin = false;
  bool IsShowLogin = false;

  static VelskCallback* _instance;
  static std::mutex _lock;

 private:
  eng::MessageSlot slot_{this, "recieveMessageFromAndroid",
                         [this](const std::string& data) { recieveMessageFromAndroid(data); }};
};
