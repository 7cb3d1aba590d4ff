// One reset for the whole game: every singleton, hook and cache the game keeps outside the
// scene tree is dirtied here, and one eng::ProcessState::reset() must leave none of it behind.
#include "engine/process_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "debug/game_debug.h"
#include "debug/gdk_log.h"
#include "engine/world.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_center.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_module.h"
#include "framework/gdk_music.h"
#include "framework/gdk_scene_manager.h"
#include "gameplay/balls.h"
#include "gameplay/editor/level_make.h"
#include "gameplay/level_data.h"
#include "platform/ad_json_box.h"
#include "platform/client_events.h"
#include "platform/global_object.h"
#include "platform/host/desktop_host.h"
#include "platform/platform_hooks.h"
#include "platform/privacy_policy_tool.h"
#include "platform/sdk_debuger.h"
#include "platform/sdk_manager.h"
#include "platform/sdk_send_event_manager.h"
#include "support/engine_fixture.h"
#include "support/reset_check.h"

namespace {

// A free function, because the listeners below are made from a function address.
void heard() {}

// The lambdas in pieces() capture this to reach the world and logHeard, so the list must not be
// used after the fixture object is gone.
class ProcessStateGame : public EngineTest {
 protected:
  eng::World& w = eng::World::get();
  bool logHeard = false;

  // Each piece is a name, a step that dirties one part of the game, and a check that is true only
  // when that part is clean again. State newly kept outside the scene tree needs a row here, or
  // the test cannot notice that a reset misses it.
  std::vector<ResetPiece> pieces() {
    using std::chrono::system_clock;
    return {
        {"event centers",
         [] {
           // The two centers hold separate listener lists, so both get the probe and both have to
           // be empty.
           gdk_center::Instance().AddEventListener("PROBE", Callback<>(&heard));
           gdk_EventManager::Instance().AddEventListener("PROBE", Callback<>(&heard));
         },
         [] {
           return gdk_center::Instance().listenerCount("PROBE") == 0 &&
                  gdk_EventManager::Instance().listenerCount("PROBE") == 0;
         }},
        {"modules",
         [] {
           gdk_module_manger::setModuleTable({gdk_module_manger::factory<BallBoxModule>()});
           // Asking for the module makes the manager hold one, which gives count() something to
           // lose.
           GDK::ModuleManger.Module<BallBoxModule>();
         },
         [] { return GDK::ModuleManger.count() == 0; }},
        {"pool",
         [this] {
           // Registered first, because the pool makes its two cells from this template name.
           w.registerTemplate("Probe/cell", [](eng::Node&) {});
           EnemyPool::GetInstance().CreateObj(2, "cell", "Probe/cell", nullptr);
         },
         [] { return EnemyPool::GetInstance().GetObjCount("cell") == 0; }},
        {"layers",
         [this] {
           gdk_panelLayer::Instance().setNode(scene().createChild("panelLayer"));
           gdk_panelLayer::Instance().show(scene().createChild("Panel"));
         },
         [] {
           // Only the panel layer was dirtied, but every layer is checked, both for its node and
           // for its stored child count.
           for (auto* l : gdk_allLayers())
             if (l->getNode() || l->childCount != 0) return false;
           return true;
         }},
        {"scene manager",
         [this] {
           gdk_scene_manager::sceneList = {"A", "B"};
           gdk_scene_manager::canvas = scene().createChild("Canvas")->weak();
           // A weak handle, which does not keep the scene alive. The check therefore locks it and
           // expects nothing.
           gdk_scene_manager::Scene = scene().weak();
         },
         [] { return gdk_scene_manager::sceneList.empty() && !eng::lock(gdk_scene_manager::Scene); }},
        {"scheduler", [] { gdk_runTime::setTimeOut([] {}, 30); },
         [] { return !eng::World::get().findAny("[coroutineNode]"); }},
        {"music", [] { gdk_music::Instance().audioClipDict["Probe"] = nullptr; },
         [] { return !eng::World::get().findAny("[musicNode]") && gdk_music::Instance().audioClipDict.empty(); }},
        {"game manager", [] { gdk_game_manager::isDebug = true; }, [] { return !gdk_game_manager::isDebug; }},
        {"game data",
         [] {
           // The tables get blank entries, since only their size matters to the check.
           GameData::gameShopArray.resize(2);
           GameData::piFuArray.resize(1);
         },
         [] { return GameData::gameShopArray.empty() && GameData::piFuArray.empty(); }},
        {"platform hooks", [] { PlatformHooks::now = [] { return system_clock::time_point{}; }; },
         [] { return PlatformHooks::now() != system_clock::time_point{}; }},
        {"sdk manager",
         [] {
           // The call brings the manager into being. The check looks at _instance directly and not
           // through Instance(), which could create the very object whose absence is being tested.
           SDKManager::Instance();
           SDKManager::backKeyExits = !SDKManager::backKeyExits;
           TimerTool::IsHaveShowSplash = true;
         },
         [] { return !SDKManager::_instance && !TimerTool::IsHaveShowSplash; }},
        {"legal texts", [] { PrivacyPolicyTool::PrivacyPolicyContent = "probe"; },
         [] { return PrivacyPolicyTool::PrivacyPolicyContent.empty(); }},
        {"advert pictures",
         [] { AdJsonBox::download = [](const std::string&, std::string&) { return eng::SpritePtr{}; }; },
         [] { return !AdJsonBox::download; }},
        {"analytics", [] { SDKSendEventManager::startGameEvent(3); },
         [] { return !SDKSendEventManager::startTime().IsRunning(); }},
        {"global objects", [] { EventManager::Instance(); },
         [] { return GlobalObjectManager::retainedObjectCount() == 0; }},
        {"sdk debug log", [] { Debuger::SetLogType(Debuger::LogType::error); },
         [] { return Debuger::logType() == Debuger::LogType::info; }},
        {"desktop host", [] { attachDesktopHost(std::make_shared<DesktopHost>(true)); }, [] { return !desktopHost(); }},
        {"debug log",
         [this] { gdk_log::subscribe([this](const std::string&, const std::string&) { logHeard = true; }); },
         [this] {
           // Whether a subscriber is left cannot be read directly, so the check clears the flag,
           // sends a message and sees whether the flag is set again. The subscriber captures this,
           // so one that survived the reset would later call into a destroyed fixture.
           logHeard = false;
           gdk_log::Log("anyone?");
           return !logHeard;
         }},
        {"debug tools", [] { GameDebugTools::forced = true; }, [] { return !GameDebugTools::forced; }},
        {"level editor", [] { LevelMake::keptGrid() = LevelData{}; }, [] { return !LevelMake::keptGrid(); }},
        {"level files",
         [] {
           level::setEditedFolder("/nowhere");
           // The level is known only through this call, so exists(9999) is false once the test
           // level is dropped. The edited folder is cleared along with it.
           level::setTestLevel(9999, LevelData{});
         },
         [] { return level::editedFolder().empty() && !level::exists(9999); }},
    };
  }
};

TEST_F(ProcessStateGame, AResetLeavesNoSingletonHookOrCacheBehind) { expectAResetCleans(pieces()); }

// A scene change is a narrower event than a reset: the handle to the current scene is cleared,
// while settings, loaded data and modules stay. The event is raised directly, without loading
// another scene, so the canvas node is still in the tree.
TEST_F(ProcessStateGame, ASceneChangeClearsTheCurrentSceneAndKeepsWhatLivesForTheRun) {
  eng::Node* canvas = scene().createChild("Canvas");
  gdk_scene_manager::Scene = scene().weak();
  gdk_scene_manager::canvas = canvas->weak();
  gdk_scene_manager::sceneList = {"StartScene", "GameScene"};
  gdk_game_manager::isDebug = true;
  GameData::gameShopArray.resize(2);
  gdk_module_manger::setModuleTable({gdk_module_manger::factory<BallBoxModule>()});
  // The address is kept so that the last check can tell the same module from a newly built one.
  auto* balls = GDK::ModuleManger.Module<BallBoxModule>();

  eng::ProcessState::sceneChange();

  EXPECT_FALSE(eng::lock(gdk_scene_manager::Scene));
  // The handle is weak, so it resolves here because the node still lives, and would stop resolving
  // when the old scene is destroyed.
  EXPECT_EQ(eng::lock(gdk_scene_manager::canvas), canvas) << "the canvas goes with its scene, not before";
  EXPECT_EQ(gdk_scene_manager::sceneList, (std::vector<std::string>{"StartScene", "GameScene"}));
  EXPECT_TRUE(gdk_game_manager::isDebug);
  EXPECT_EQ(GameData::gameShopArray.size(), 2u);
  EXPECT_EQ(GDK::ModuleManger.Module<BallBoxModule>(), balls) << "modules outlive every scene";
}

}  // namespace
