// The game's fixed table of module classes, created together on the first lookup.
#include "content.h"
#include "data/logo_scene_module.h"
#include "debug/game_debug.h"
#include "framework/gdk_module.h"
#include "framework/music_box.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/editor/level_make.h"
#include "gameplay/enemy_box.h"
#include "gameplay/muzzle.h"
#include "gameplay/score_box.h"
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

void registerModules() {
  using M = gdk_module_manger;
  M::setModuleTable({
      M::factory<LogoSceneModule>(),   M::factory<MusicBoxModule>(),    M::factory<DailyPanelModule>(),
      M::factory<StorePanelModule>(),  M::factory<AdvansBoxMoudle>(),   M::factory<LevelInfoBoxModule>(),
      M::factory<EnemyBoxModule>(),    M::factory<MuzzuleBoxModule>(),  M::factory<BallBoxModule>(),
      M::factory<BallFindWayModule>(), M::factory<ScoreBoxModule>(),    M::factory<GameSceneModule>(),
      M::factory<GameCtolBoxModule>(), M::factory<MenuBoxModule>(),     M::factory<DangerBoxModule>(),
      M::factory<QuickPanelModule>(),  M::factory<GameBgBoxModule>(),   M::factory<SliderBoxModule>(),
      M::factory<TopButtonModule>(),   M::factory<PropPanelModule>(),   M::factory<YuLanPanelModule>(),
      M::factory<LevelSceneModule>(),  M::factory<ShopPanelModule>(),   M::factory<LevelMakeSceneModule>(),
      M::factory<GameDebugModule>(),   M::factory<StartSceneModule>(),  M::factory<LevelPanelModule>(),
      M::factory<GameGuideModule>(),   M::factory<SelectGuideModule>(), M::factory<AchievePanelModule>(),
  });
}

}  // namespace content
