/*
 * Decides what a press of the back key does and installs that decision in SDKManager. The topmost
 * open view gets the press first. With none open, the current scene decides: the stop panel in
 * play, the exit request at the start scene, nothing on the logo, and blackScene elsewhere.
 */
#include "screens/back_key.h"

#include "engine/world.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "platform/sdk_manager.h"

namespace screens {
namespace {

/// The view on top of the layers that hold panels, settings and alerts, or null.
gdk_base_view* topView() {
  // Searched in this order, alerts first; within a layer the last child is tried first.
  gdk_layerBase* layers[] = {&gdk_alertLayer::Instance(), &gdk_settingLayer::Instance(), &gdk_popMenuLayer::Instance(),
                             &gdk_panelLayer::Instance()};
  for (gdk_layerBase* layer : layers) {
    eng::Node* n = layer->getNode();
    if (!n) continue;
    const auto& views = n->children();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
      eng::Node* v = it->get();
      // The mask is a child of the layer too, so it is skipped.
      if (!v->activeSelf() || v->destroyed() || v == eng::lock(layer->mask)) continue;
      if (auto* view = v->getComponent<gdk_base_view>()) return view;
    }
  }
  return nullptr;
}

}  // namespace

bool pressBack() {
  if (gdk_base_view* top = topView()) {
    top->onBack();
    return true;
  }
  const std::string scene = eng::World::get().currentSceneName();
  if (scene == SceneID::LOGO) return false;
  if (scene == SceneID::PLAY) {
    gdk_game_manager::showPanel(PanelID::STOPLAYER);
    return true;
  }
  if (scene == SceneID::START) {
    SDKManager::Instance().Exit();
    return true;
  }
  gdk_game_manager::blackScene();
  return true;
}

void installBackKey() {
  SDKManager::backKey = [] { pressBack(); };
}

}  // namespace screens
