#pragma once
// A fresh world with a recording host activity and a fresh bridge for each test.
#include <memory>

#include "engine/activity.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "platform/fake_activity.h"
#include "platform/game_sdk.h"
#include "platform/platform_hooks.h"
#include "platform/velsk_callback.h"
#include "platform/velsk_interface.h"
#include "support/engine_fixture.h"

class PlatformTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::clearMessages();
    host = std::make_shared<FakeActivity>();
    eng::setCurrentActivity(host);
    VelskInterface::resetForTests();
    VelskCallback::_instance = nullptr;
    GameSDK::resetForTests();
    PlatformHooks::reset();
    PlatformHooks::debugText = [this](const std::string& t, float s) {
      debugTexts.push_back(t);
      (void)s;
    };
    eng::Prefs::get().deleteAll();
  }
  void TearDown() override {
    GameSDK::resetForTests();
    EngineTest::TearDown();
    VelskCallback::_instance = nullptr;
    VelskInterface::resetForTests();
    eng::setCurrentActivity(nullptr);
    PlatformHooks::reset();
  }
  VelskInterface& bridge() { return VelskInterface::Instance(); }

  std::shared_ptr<FakeActivity> host;
  std::vector<std::string> debugTexts;
};
