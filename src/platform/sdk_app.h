#pragma once
#include <functional>
#include <string>

#include "engine/messages.h"
#include "engine/node.h"
#include "platform/game_plat.h"

/// The component on "GameSDK": routes SDK logs and preferences, runs the main-thread queue,
/// and receives the host's answers (engine message "OnCallBack").
class App : public eng::Component {
 public:
  void awake() override;
  void update() override;
  void onDestroy() override;
  void OnCallBack(const std::string& msg);

  /// Where the host's answers go after the log line (GameSDK hands them to its adapter).
  std::function<void(const std::string&)> answers;

  static App* instance;

 private:
  bool owner_ = false;
  int logSub_ = 0;
  eng::MessageSlot slot_{this, PlatMethod::CallBack, [this](const std::string& m) { OnCallBack(m); }};
};
