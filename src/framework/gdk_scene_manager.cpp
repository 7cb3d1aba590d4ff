/*
 * Connects scene loading with the UI layers. A change first runs the per-scene resets, which empty
 * `Scene`, and then asks the world to load. The new root arrives through loadEndScene, which
 * records it and hands fresh nodes to the layer singletons. From then on the add and del functions
 * pass views straight to those singletons, so a layer needs its node before a view is added.
 */
#include "framework/gdk_scene_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/gdk_canvas.h"
#include "framework/gdk_info.h"
#include "framework/gdk_layers.h"

using eng::Node;

eng::NodeRef gdk_scene_manager::Scene;
eng::NodeRef gdk_scene_manager::canvas;
eng::NodeRef gdk_scene_manager::GUILayer;
std::vector<std::string> gdk_scene_manager::sceneList;

namespace {

// A new rectangle node under `parent` filling it (anchors 0..1, zero insets, scale 1).
Node* fullStretch(Node* parent, const std::string& name) {
  Node* n = parent->createChild(name);
  n->stretchToParent();
  n->setLocalScale(1);
  return n;
}

// The depth of each layer of gdk_allLayers(), in steps of 20 units towards the viewer.
const int depthIndex[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// `Scene` belongs to the scene: it is cleared when a scene change starts. The canvas and the
// layer holder die with their scene and are taken again at the next scene start; the visited
// scenes last the whole run.
const bool kSceneState = eng::ProcessState::add(
    {"current scene", eng::ResetStage::Framework, eng::Lifetime::Scene, [] { gdk_scene_manager::Scene.reset(); }});
const bool kProcessState =
    eng::ProcessState::add({"scene manager", eng::ResetStage::Framework, eng::Lifetime::Process, [] {
                              gdk_scene_manager::canvas.reset();
                              gdk_scene_manager::GUILayer.reset();
                              gdk_scene_manager::sceneList.clear();
                            }});

}  // namespace

void gdk_scene_manager::loadEndScene(Node* root) {
  Scene = root ? root->weak() : eng::NodeRef{};
  initLayer();
  eng::Time::setTargetFrameRate(60);
  eng::Log::info("Canvas initLayer");
}

// Without a "Canvas" node it logs and returns early, so the layers are not given new nodes and
// `canvas` and `GUILayer` keep their earlier references.
void gdk_scene_manager::initLayer() {
  Node* c = eng::World::get().findAny("Canvas");
  if (!c) {
    eng::Log::info("Canvas 节点不存在");
    return;
  }
  canvas = c->weak();
  // An existing gdk_canvas is removed before the new one is added, so the node carries a newly
  // built one.
  if (auto* old = c->getComponent<gdk_canvas>()) c->destroyComponent(old);
  c->addComponent<gdk_canvas>();
  Node* layer = fullStretch(c, "layer");
  GUILayer = layer->weak();
  const auto& layers = gdk_allLayers();
  for (size_t i = 0; i < layers.size(); ++i) {
    Node* ln = fullStretch(layer, layers[i]->layerName);
    // Depth is paired with the layer by index: the first layer lands at z = -20, the second at -60
    // and the fourteenth at -320. A layer added to gdk_allLayers() needs its own entry in
    // depthIndex, or this reads past the array.
    ln->setLocalPosition(eng::Vec3{0, 0, -20.f * depthIndex[i]});
    layers[i]->setNode(ln);
  }
  Node* info = fullStretch(layer, "gdk_info");
  info->addComponent<gdk_info>();
}

Node* gdk_scene_manager::getScene() {
  if (Node* s = eng::lock(Scene)) return s;
  eng::Log::info("禁止在Awake未完成时获取Scene=Null");
  return nullptr;
}

void gdk_scene_manager::loadScene(const std::string& sceneName) {
  eng::ProcessState::sceneChange();
  eng::Log::info(">>>Canvas loadScene scene " + sceneName);
  // A name is kept once, at its latest visit: with A, B, C in the list, loading A gives B, C, A,
  // and "back" then leads to C.
  auto it = std::find(sceneList.begin(), sceneList.end(), sceneName);
  if (it != sceneList.end()) sceneList.erase(it);
  sceneList.push_back(sceneName);
  eng::World::get().loadScene(sceneName);
}

void gdk_scene_manager::loadScene(int sceneIndex) {
  eng::ProcessState::sceneChange();
  eng::Log::info(">>>Canvas loadScene sceneIndex " + std::to_string(sceneIndex));
  eng::World::get().loadScene(sceneIndex);
}

void gdk_scene_manager::blackScene() {
  if (!sceneList.empty()) sceneList.pop_back();
  if (sceneList.empty()) {
    loadScene(0);
  } else {
    // Loads directly because the target already ends the list: from A, B the pop leaves A, which
    // is loaded and stays recorded. From A alone the list empties and scene 0 is loaded by index,
    // which records no name.
    eng::ProcessState::sceneChange();
    eng::World::get().loadScene(sceneList.back());
  }
}

// `manager` is unused here; it lets one GDK_VIEW_KINDS list serve macros with the same three
// parameters.
#define GDK_LAYER_PAIR(manager, kind, layer)                                \
  void gdk_scene_manager::add##kind(Node* n) { layer::Instance().show(n); } \
  void gdk_scene_manager::del##kind(Node* n) { layer::Instance().hide(n); }
GDK_VIEW_KINDS(GDK_LAYER_PAIR)
GDK_LAYER_PAIR(gdk_message_manager, Message, gdk_messageLayer)
GDK_LAYER_PAIR(gdk_systemUI_manager, SystemUI, gdk_systemPopLayer)
#undef GDK_LAYER_PAIR

void gdk_scene_manager::addLog(const std::string& str, float time) { gdk_logLayer::Instance().log(str, time); }
