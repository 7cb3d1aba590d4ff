/*
 * Supplies the default closing of the view bases and the start-up hooks. Panels, alert layers and
 * setting layers close by handing their node to their own manager, while plain views and layers
 * only log a message. A scene root passes its node to the scene manager on awake, ahead of OnLoad.
 */
#include "framework/gdk_behaviour.h"

#include "engine/log.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_scene_manager.h"
#include "framework/gdk_view_managers.h"

void gdk_base_view::close() { gdk_game_manager::log(i18n::tr("debug.said.mustOverride"), 2); }
void gdk_base_layer::close() { gdk_game_manager::log(i18n::tr("debug.said.mustOverride"), 2); }

void gdk_base_scene::_OnAwake() { gdk_scene_manager::loadEndScene(node()); }

void gdk_base_panel::close() { gdk_panel_manager::hide(node()); }
void gdk_base_alert_layer::close() { gdk_alert_manager::hide(node()); }
void gdk_base_setting_layer::close() { gdk_setting_manager::hide(node()); }

void gdk_base_scene::beforeSceneLoad() {
  eng::Log::info("Before scene loaded");
  gdk_game_manager::init();
}

void gdk_base_scene::afterSceneLoad() { eng::Log::info("After scene loaded"); }
void gdk_base_scene::runtimeMethodLoad() { eng::Log::info("RuntimeMethodLoad: After scene loaded"); }

void gdk_base_scene::installStartupHooks() {
  auto& w = eng::World::get();
  w.onBeforeFirstSceneLoad(&gdk_base_scene::beforeSceneLoad);
  // Both after-load hooks run once, after the first scene.
  auto first = std::make_shared<bool>(true);
  // The flag lives on the heap because the callback outlives this function; from the second scene
  // load on it is false and the hooks are skipped.
  w.onAfterSceneLoad([first] {
    if (!*first) return;
    *first = false;
    afterSceneLoad();
    runtimeMethodLoad();
  });
}
