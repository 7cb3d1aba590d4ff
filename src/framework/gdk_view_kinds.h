#pragma once
// The kinds of view that a manager of their own shows on a layer of their own, listed once for
// the managers (gdk_view_managers.h) and for the scene manager, which hands each view to its
// layer (gdk_scene_manager::add<Kind> / del<Kind>): X(manager, Kind, layer class).
#define GDK_VIEW_KINDS(X)                           \
  X(gdk_panel_manager, Panel, gdk_panelLayer)       \
  X(gdk_alert_manager, Alert, gdk_alertLayer)       \
  X(gdk_setting_manager, Setting, gdk_settingLayer) \
  X(gdk_guide_manager, Guide, gdk_guideLayer)       \
  X(gdk_tip_manager, Tip, gdk_tipLayer)             \
  X(gdk_loading_manager, Loading, gdk_loadingLayer) \
  X(gdk_debug_manager, Debug, gdk_debugLayer)
