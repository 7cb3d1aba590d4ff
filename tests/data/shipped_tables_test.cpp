// The tables the game ships: they load, and what the screens rely on is in them.
#include <gtest/gtest.h>

#include <set>

#include "data/game_manager.h"
#include "data/logo_scene_module.h"
#include "engine/resources.h"
#include "framework/gdk_module.h"
#include "support/engine_fixture.h"

using ShippedTables = EngineTest;

// Sets no folders of its own, so the loaders read the shipped tables instead of the fixtures.
TEST_F(ShippedTables, LoadAndHoldWhatTheScreensNeed) {
  gdk_module_manger::setModuleTable({gdk_module_manger::factory<LogoSceneModule>()});
  auto* m = GDK::ModuleManger.Module<LogoSceneModule>();

  auto config = m->loadGameConfigJson();
  EXPECT_FALSE(config.isDebug) << "the shipped game has no developer panel";
  std::set<int> described;
  for (auto& d : config.daojulist) {
    described.insert(d.ID);
    EXPECT_FALSE(d.des.empty());
    EXPECT_FALSE(d.enDes.empty());
  }
  // Comparing whole sets fails on a missing tool as well as on an unexpected one.
  EXPECT_EQ(described, (std::set<int>{3, 4, 5, 6, 7})) << "every board tool is described";

  auto days = m->loadDaysJson();
  EXPECT_EQ(days.list.size(), 6u);
  EXPECT_GE(days.list2.size(), 1u);
  EXPECT_LE(days.list2.size(), 3u);
  // Both reward lists follow the same rule: a type from 1 to 7 and an amount above zero.
  for (auto* list : {&days.list, &days.list2})
    for (auto& d : *list) {
      EXPECT_GE(d.rewardType, 1);
      EXPECT_LE(d.rewardType, 7);
      EXPECT_GT(d.rewardCount, 0);
    }

  auto skins = m->loadPiFuJson().ballArray;
  ASSERT_EQ(skins.size(), 6u);
  for (size_t i = 0; i < skins.size(); ++i) {
    EXPECT_FALSE(skins[i].name.empty());
    // The picture is found by position, not by name, so the entry at place i needs ball_i;
    // reordering the table changes which picture a skin gets.
    EXPECT_NE(eng::Resources::trySprite("UI/Ball/ball_" + std::to_string(i)), nullptr) << "skin " << i;
  }

  auto shop = m->loadGameShopJson().list;
  // Collected over the whole list, so a table without a video offer or without a daily one fails
  // after the loop.
  bool video = false, daily = false;
  for (auto& e : shop) {
    video |= e.shopID == 900;
    if (e.itype == 3) {
      daily = true;
      EXPECT_EQ(e.shopID, 900) << "the daily offer is a video offer, or it could never grant its coins";
    }
    EXPECT_NE(eng::Resources::trySprite("UI/Shop/" + e.iconName), nullptr) << e.iconName;
  }
  EXPECT_TRUE(video);
  EXPECT_TRUE(daily);

  int ads = 0;
  GameManager::getWordInfoItem("ADS", [&](const WordInfoItemModel&) { ++ads; });
  // A second entry would make the callback run twice per lookup.
  EXPECT_EQ(ads, 1);
}
