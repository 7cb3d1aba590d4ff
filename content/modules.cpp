// The game's fixed table of module classes, created together on the first lookup.
#include "content.h"
#include "data/logo_scene_module.h"
#include "debug/game_debug.h"
#include "framework/gdk_module.h"
#include "framework/music_box.h"
#include "gameplay/editor/level_make.h"
#include "gameplay/module_table.h"
#include "platform/advans_box_moudle.h"
#include "platform/level_info_box_module.h"
#include "screens/daily_panel.h"
#include "screens/game_scene.h"
#include "screens/hud/danger_box.h"
#include "screens/hud/menu_box.h"
#include "screens/hud/prop_panel.h"
#include "screens/hud/quick_panel.h"
#include "screens/hud/slider_box.h"
#include "screens/hud/top_box.h"
#include "screens/level_panel.h"
#include "screens/level_scene_module.h"
#include "screens/reward_alerts.h"
#include "screens/shop_panel.h"
#include "screens/start_scene.h"
#include "screens/store_panel.h"
#include "screens/yulan_panel.h"
#include "tutorials/guide_base.h"
#include "tutorials/guides.h"

namespace content {

// Collects the factories of the game's modules into one table and hands it to the module manager.
// The table is put together in three parts: a first group, the list shared with the gameplay
// tests, then the screens, guides and tools. Only factories are stored here, so this has to run
// before the first module lookup.
void registerModules() {
  using M = gdk_module_manger;
  std::vector<M::Factory> table{
      M::factory<LogoSceneModule>(),  M::factory<MusicBoxModule>(),  M::factory<DailyPanelModule>(),
      M::factory<StorePanelModule>(), M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(),
  };
  // The gameplay's own list, so that the game and the gameplay tests make the same modules.
  for (auto& f : gp::gameplayModules()) table.push_back(std::move(f));
  // The loop takes each factory by value on purpose: elements of a braced list are const, so
  // moving from a reference would silently copy, while the local copy can really be moved. A new
  // module outside the gameplay list belongs here or in the first group.
  for (auto f : {
           M::factory<GameSceneModule>(),      M::factory<GameCtolBoxModule>(), M::factory<MenuBoxModule>(),
           M::factory<DangerBoxModule>(),      M::factory<QuickPanelModule>(),  M::factory<GameBgBoxModule>(),
           M::factory<SliderBoxModule>(),      M::factory<TopButtonModule>(),   M::factory<PropPanelModule>(),
           M::factory<YuLanPanelModule>(),     M::factory<LevelSceneModule>(),  M::factory<ShopPanelModule>(),
           M::factory<LevelMakeSceneModule>(), M::factory<GameDebugModule>(),   M::factory<StartSceneModule>(),
           M::factory<LevelPanelModule>(),     M::factory<GameGuideModule>(),   M::factory<SelectGuideModule>(),
           M::factory<AchievePanelModule>(),
       })
    table.push_back(std::move(f));
  // Gives the finished table away; the local vector must not be used after this.
  M::setModuleTable(std::move(table));
}

}  // namespace content
