/*
 * Checks the registry that hands out one shared object per module class. Both tests begin with
 * resetForTests, because the registry is shared by the whole process and its table cannot be
 * replaced once a lookup has built it. The first test follows a table from registration through
 * the first lookup to the locked state; the second changes a module's field and reads it back
 * after a scene change.
 */
#include <gtest/gtest.h>

#include "engine/error.h"
#include "framework/gdk_module.h"
#include "support/engine_fixture.h"

namespace {
struct BallsModule : gdk_base_Imodule {
  int count = 50;
};
struct FancyBallsModule : BallsModule {};
struct OtherModule : gdk_base_Imodule {};
struct NotRegistered : gdk_base_Imodule {};
int constructed = 0;
struct CountingModule : gdk_base_Imodule {
  CountingModule() { ++constructed; }
};
}  // namespace

TEST(ModuleRegistry, ExactClassLookupAndOneInstancePerClass) {
  constructed = 0;
  gdk_module_manger::resetForTests(
      {gdk_module_manger::factory<BallsModule>(), gdk_module_manger::factory<FancyBallsModule>(),
       gdk_module_manger::factory<OtherModule>(), gdk_module_manger::factory<CountingModule>()});
  EXPECT_EQ(constructed, 0) << "nothing is created before the first lookup";
  auto* balls = GDK::ModuleManger.Module<BallsModule>();
  // Asking for BallsModule also constructed CountingModule, which shows that one lookup builds the
  // whole table.
  EXPECT_EQ(constructed, 1) << "all modules are created together on the first lookup";
  ASSERT_NE(balls, nullptr);
  EXPECT_EQ(typeid(*balls), typeid(BallsModule)) << "a subclass does not match";
  EXPECT_NE(static_cast<void*>(GDK::ModuleManger.Module<FancyBallsModule>()), static_cast<void*>(balls));
  // The base class is not in the table above, yet it has an instance of its own. That makes the
  // count below 5: four factories plus this one.
  auto* base = GDK::ModuleManger.Module<gdk_base_Imodule>();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(typeid(*base), typeid(gdk_base_Imodule));
  EXPECT_EQ(GDK::ModuleManger.Module<NotRegistered>(), nullptr);
  EXPECT_EQ(GDK::ModuleManger.count(), 5u);
  EXPECT_THROW(gdk_module_manger::setModuleTable({}), eng::Error) << "the table is fixed once built";
}

using ModuleSceneTest = EngineTest;

TEST_F(ModuleSceneTest, ModuleKeepsItsStateAcrossASceneChange) {
  gdk_module_manger::resetForTests({gdk_module_manger::factory<BallsModule>()});
  auto& w = eng::World::get();
  w.registerScene("A", [](eng::Node&) {});
  w.registerScene("B", [](eng::Node&) {});
  w.startUp();
  // 60 differs from the default of 50, so a module built anew by the scene change would be
  // noticed.
  GDK::ModuleManger.Module<BallsModule>()->count = 60;
  w.loadScene("B");
  frames(2);
  EXPECT_EQ(w.currentSceneName(), "B");
  EXPECT_EQ(GDK::ModuleManger.Module<BallsModule>()->count, 60);
}
