/*
 * Puts a developer button on a scene when the configuration allows it and fits it into the order
 * of the scene's children.
 */
#include "screens/debug_entry.h"

#include "data/game_data.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_scene_manager.h"
#include "framework/utils.h"

// Without UI layers under the same parent, the button keeps the place addDebugBtn gave it.
eng::Node* addDebugEntry() {
  if (!GameData::gameConfig.isDebug) return nullptr;
  eng::Node* btn = Utils::addDebugBtn([] { gdk_game_manager::showDebug(DebugID::GAME_DEBUG); });
  btn->setName("BtnDebug");
  // Below the panels and alerts, above the scene's own views.
  if (eng::Node* layers = eng::lock(gdk_scene_manager::GUILayer); layers && layers->parent() == btn->parent())
    btn->setSiblingIndex(layers->siblingIndex());
  return btn;
}
