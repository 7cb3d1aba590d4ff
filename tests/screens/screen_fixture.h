#pragma once
// A screen of the game on a plain start scene: the platform fixture's fresh process, the modules
// the screen needs (the game's own classes, beside the advert gate and the analytics senders
// every platform test has), tweens, and a start scene that is only a root and a 720 x 1280
// canvas. A test registers the game's templates it shows in beforeStart(), which runs before
// the world starts.
//
//   class StorePanelTest : public ScreenTest<StorePanelModule> {
//     void beforeStart() override { content::registerStore(); }
//   };
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_module.h"
#include "framework/gdk_scene_manager.h"
#include "platform/platform_fixture.h"

template <class... Modules>
class ScreenTest : public PlatformTest {
 protected:
  struct SceneRoot : gdk_base_scene {};

  void SetUp() override {
    PlatformTest::SetUp();
    using M = gdk_module_manger;
    M::setModuleTable({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<Modules>()...});
    eng::Tween::install();
    auto& w = eng::World::get();
    w.registerScene(SceneID::START, [](eng::Node& root) {
      root.createChild(SceneID::START)->addComponent<SceneRoot>();
      root.createChild("Canvas")->setSize({720, 1280});
    });
    beforeStart();
    w.startUp();
    gdk_scene_manager::loadScene(SceneID::START);
    frames(1);
  }

  /// The screen's templates and tables, before the world starts.
  virtual void beforeStart() {}
};
