#pragma once
// A fresh world with a recording host activity and a fresh bridge for each test.
#include <memory>

#include "data/game_data.h"
#include "engine/activity.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_module.h"
#include "platform/advans_box_moudle.h"
#include "platform/fake_activity.h"
#include "platform/game_sdk.h"
#include "platform/level_info_box_module.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_manager.h"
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
    gdk_coroutine::resetForTests();
    GameData::resetForTests();
    gdk_module_manger::resetForTests(
        {gdk_module_manger::factory<AdvansBoxMoudle>(), gdk_module_manger::factory<LevelInfoBoxModule>()});
    SDKManager::_instance = nullptr;
    SDKManager::backKeyExits = false;
    TimerTool::reset();
    clock = std::chrono::system_clock::now();
    PlatformHooks::now = [this] { return clock; };
    PlatformHooks::selectIndex = [this] { return level; };
    PlatformHooks::currentStars = [this] { return stars; };
  }
  /// Moves the wall clock (the game's frames do not).
  void advanceClock(double seconds) {
    clock += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }
  AdvansBoxMoudle& gate() { return *GDK::ModuleManger.Module<AdvansBoxMoudle>(); }
  LevelInfoBoxModule& levelInfo() { return *GDK::ModuleManger.Module<LevelInfoBoxModule>(); }
  void TearDown() override {
    GameSDK::resetForTests();
    EngineTest::TearDown();
    VelskCallback::_instance = nullptr;
    SDKManager::_instance = nullptr;
    VelskInterface::resetForTests();
    eng::setCurrentActivity(nullptr);
    gdk_module_manger::resetForTests();
    PlatformHooks::reset();
  }
  VelskInterface& bridge() { return VelskInterface::Instance(); }

  std::shared_ptr<FakeActivity> host;
  std::vector<std::string> debugTexts;
  std::chrono::system_clock::time_point clock;
  int level = 1;
  int stars = 0;
};
