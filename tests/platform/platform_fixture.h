/*
 * Gives platform tests a known starting state and lets them steer what the platform code sees.
 * SetUp clears what earlier tests saved, puts a FakeActivity in place as the current activity and
 * registers the two modules that gate and levelInfo look up. The hooks read the fixture's clock,
 * level and stars on each call, so a test changes the answers by assigning to those fields.
 */
#pragma once
// A fresh process with an empty save and no analytics records, a recording host activity and a
// clock the test moves.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
#include "platform/sdk_send_event_manager.h"
#include "platform/velsk_callback.h"
#include "platform/velsk_interface.h"
#include "support/engine_fixture.h"

class PlatformTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::get().deleteAll();
    // Records are read back from this file, so one left by an earlier test would show up in
    // analyticsRecords.
    std::filesystem::remove(SDKSendEventManager::file());
    host = std::make_shared<FakeActivity>();
    eng::setCurrentActivity(host);
    gdk_module_manger::setModuleTable(
        {gdk_module_manger::factory<AdvansBoxMoudle>(), gdk_module_manger::factory<LevelInfoBoxModule>()});
    clock = std::chrono::system_clock::now();
    // These hooks capture the fixture and must not be called after it is destroyed.
    PlatformHooks::now = [this] { return clock; };
    PlatformHooks::selectIndex = [this] { return level; };
    PlatformHooks::currentStars = [this] { return stars; };
    PlatformHooks::debugText = [this](const i18n::Words& w, float s) {
      debugTexts.push_back(i18n::text(w));
      (void)s;
    };
  }
  /// Moves the wall clock (the game's frames do not).
  void advanceClock(double seconds) {
    // The cast turns fractional seconds into the clock's own tick, so 0.5 works and a negative
    // value moves it back.
    clock += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }
  AdvansBoxMoudle& gate() { return *GDK::ModuleManger.Module<AdvansBoxMoudle>(); }
  LevelInfoBoxModule& levelInfo() { return *GDK::ModuleManger.Module<LevelInfoBoxModule>(); }
  VelskInterface& bridge() { return VelskInterface::Instance(); }
  /// The analytics records written since the test began, oldest first, each as its fields.
  static std::vector<std::vector<std::string>> analyticsRecords() {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(SDKSendEventManager::file());
    // Each line is one JSON array of strings; a missing file gives an empty list.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  std::shared_ptr<FakeActivity> host;
  std::vector<std::string> debugTexts;
  std::chrono::system_clock::time_point clock;
  int level = 1;
  int stars = 0;
};
