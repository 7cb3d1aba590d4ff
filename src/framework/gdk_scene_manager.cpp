#include "framework/gdk_scene_manager.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_game_data.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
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

std::string viewPath(Node* n) {
  if (auto* p = n->getComponent<gdk_viewPath>()) return p->path;
  return n->name();
}

void traceView(const char* kind, const std::string& layer, Node* n) {
  if (eng::Trace::enabled()) eng::Trace::write(kind, {{"layer", layer}, {"path", viewPath(n)}});
}

// Number of UTF-8 code points, and the byte offset of code point `n`.
size_t codePoints(const std::string& s) {
  size_t c = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++c;
  return c;
}
size_t byteOffset(const std::string& s, size_t n) {
  size_t c = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (c == n) return i;
      ++c;
    }
  }
  return s.size();
}

gdk_layerBase* layers[] = {
    &gdk_floorLayer::Instance(),   &gdk_menuLayer::Instance(),    &gdk_panelLayer::Instance(),
    &gdk_popMenuLayer::Instance(), &gdk_settingLayer::Instance(), &gdk_alertLayer::Instance(),
    &gdk_messageLayer::Instance(), &gdk_guideLayer::Instance(),   &gdk_tipLayer::Instance(),
    &gdk_waitingLayer::Instance(), &gdk_loadingLayer::Instance(), &gdk_systemPopLayer::Instance(),
    &gdk_debugLayer::Instance(),   &gdk_logLayer::Instance()};
const int depthIndex[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

}  // namespace

// ---------------------------------------------------------------- layers

void gdk_layerBase::setNode(Node* n) {
  node = n ? n->weak() : eng::NodeRef{};
  childCount = 0;
  mask.reset();
  if (!n || !isMask()) return;
  // The dimming mask: twice the visible scene, black at 125/255, the layer's first child.
  Node* m = n->createChild(n->name() + "[mask]");
  m->setSize({eng::kDesignWidth * 2, eng::kDesignHeight * 2});
  auto* img = m->addComponent<eng::Image>();
  img->setColor(eng::Color(0, 0, 0, 125.f / 255.f));
  img->raycastTarget = true;
  m->setActive(false);
  m->setAsFirstSibling();
  m->setLocalPosition(eng::Vec3{0, 0, 1});
  m->setLocalScale(1);
  mask = m->weak();
}

Node* gdk_layerBase::getNode() { return eng::lock(node); }

void gdk_layerBase::baseShow(Node* n) {
  ++childCount;
  n->setActive(true);
  if (Node* layer = getNode()) layer->addChild(n->shared_from_this(), false);
  updateMask();
  traceView("show", layerName, n);
}

void gdk_layerBase::baseHide(Node* n) {
  --childCount;
  traceView("hide", layerName, n);
  n->destroy();
  updateMask();
}

void gdk_layerBase::show(Node* n) { baseShow(n); }
void gdk_layerBase::hide(Node* n) { baseHide(n); }

void gdk_layerBase::updateMask() {
  Node* m = eng::lock(mask);
  if (!m) return;
  bool on = childCount > 0;
  if (m->activeSelf() == on) return;
  m->setActive(on);
  if (eng::Trace::enabled()) eng::Trace::write("mask", {{"layer", layerName}, {"active", on}});
}

template <class T>
void gdk_scaleLayer<T>::show(Node* n) {
  auto* style = n->getComponent<gdk_tweenStyle>();
  this->baseShow(n);
  if (style) {
    n->setLocalScale(0);
    eng::Tween::scale(n, 1.0f, 0.2f).ease(style->showEase);
  }
}

template <class T>
void gdk_scaleLayer<T>::hide(Node* n) {
  auto* style = n->getComponent<gdk_tweenStyle>();
  if (!style) {
    this->baseHide(n);
    return;
  }
  // The view stays counted (and the mask stays) until the shrink is over; meanwhile it goes
  // under the layer's other views, so the one that replaces it is never covered.
  n->setSiblingIndex(eng::lock(this->mask) ? 1 : 0);
  eng::NodeRef ref = n->weak();
  eng::Tween::scale(n, 0.0f, 0.2f).ease(style->hideEase).onComplete([this, ref] {
    if (Node* alive = eng::lock(ref)) this->baseHide(alive);
  });
}

void gdk_messageLayer::show(Node* n) {
  baseShow(n);
  auto* group = n->getComponent<eng::CanvasGroup>();
  if (!group) group = n->addComponent<eng::CanvasGroup>();
  group->alpha = 0;
  eng::Tween::fade(group, 1.0f, 0.5f);
}

void gdk_messageLayer::hide(Node* n) {
  auto* group = n->getComponent<eng::CanvasGroup>();
  if (!group) group = n->addComponent<eng::CanvasGroup>();
  eng::NodeRef ref = n->weak();
  group->alpha = 1;
  eng::Tween::fade(group, 0.0f, 0.5f).onComplete([this, ref] {
    Node* alive = eng::lock(ref);
    if (!alive) return;
    eng::Log::info("canvasGroup:");
    eng::Log::info(alive->name());
    baseHide(alive);
  });
}

void gdk_logColumn::lateUpdate() {
  // Lines stack from the top of the layer down, each as tall as its text.
  float y = node()->rectSize().y / 2;
  for (auto& ch : node()->children()) {
    if (ch->destroyed() || !ch->activeSelf()) continue;
    auto* t = ch->getComponent<eng::Text>();
    float h = t ? std::max(24.f, t->preferredSize().y) : 24.f;
    ch->setSize({eng::kDesignWidth, h});
    ch->setLocalPosition(0, y - h / 2);
    y -= h;
  }
}

void gdk_logLayer::setNode(Node* n) {
  gdk_layerBase::setNode(n);
  if (n && !n->getComponent<gdk_logColumn>()) n->addComponent<gdk_logColumn>();
}

std::vector<std::string> gdk_logLayer::cutLines(const std::string& str) {
  std::vector<std::string> out;
  std::string rest = str;
  int cut = 0;
  while (codePoints(rest) >= 42) {
    if (cut == 100) return out;  // more than 100 lines would be needed: the rest is not shown
    size_t b = byteOffset(rest, 40);
    out.push_back(rest.substr(0, b));
    rest = rest.substr(b);
    ++cut;
  }
  if (!rest.empty()) out.push_back(rest);
  return out;
}

void gdk_logLayer::log(const std::string& str, float time) {
  Node* layer = getNode();
  if (!layer) {
    eng::Log::info("禁止在场景onload执行log");
    return;
  }
  for (auto& line : cutLines(str)) {
    eng::NodePtr item = Node::create("logItem");
    item->setSize({eng::kDesignWidth, eng::kDesignHeight});
    auto* t = item->addComponent<eng::Text>(line, 20);
    t->setColor(eng::Color(1, 0, 0, 1));
    t->style().align = eng::TextAlign::MiddleCenter;
    item->makeLive();
    show(item.get());
    Node* raw = item.get();
    eng::NodeRef ref = item->weak();
    gdk_runTime::setTimeOut(
        [ref] {
          if (Node* alive = eng::lock(ref)) {
            alive->destroy();
          } else {
            eng::Log::info("item end Destroy");
          }
        },
        time, raw);
  }
}

// ---------------------------------------------------------------- scene manager

void gdk_scene_manager::resetForTests() {
  Scene.reset();
  canvas.reset();
  GUILayer.reset();
  sceneList.clear();
  for (auto* l : layers) l->setNode(nullptr);
}

void gdk_scene_manager::loadEndScene(Node* root) {
  Scene = root ? root->weak() : eng::NodeRef{};
  initLayer();
  eng::Time::setTargetFrameRate(60);
  eng::Log::info("Canvas initLayer");
}

void gdk_scene_manager::initLayer() {
  Node* c = eng::World::get().findAny("Canvas");
  if (!c) {
    eng::Log::info("Canvas 节点不存在");
    return;
  }
  canvas = c->weak();
  if (auto* old = c->getComponent<gdk_canvas>()) c->destroyComponent(old);
  c->addComponent<gdk_canvas>();
  Node* layer = fullStretch(c, "layer");
  GUILayer = layer->weak();
  for (size_t i = 0; i < std::size(layers); ++i) {
    Node* ln = fullStretch(layer, layers[i]->layerName);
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
  Scene.reset();
  eng::Log::info(">>>Canvas loadScene scene " + sceneName);
  auto it = std::find(sceneList.begin(), sceneList.end(), sceneName);
  if (it != sceneList.end()) sceneList.erase(it);
  sceneList.push_back(sceneName);
  eng::World::get().loadScene(sceneName);
}

void gdk_scene_manager::loadScene(int sceneIndex) {
  Scene.reset();
  eng::Log::info(">>>Canvas loadScene sceneIndex " + std::to_string(sceneIndex));
  eng::World::get().loadScene(sceneIndex);
}

void gdk_scene_manager::blackScene() {
  Scene.reset();
  if (!sceneList.empty()) sceneList.pop_back();
  if (sceneList.empty()) {
    loadScene(0);
  } else {
    eng::World::get().loadScene(sceneList.back());
  }
}

#define GDK_LAYER_PAIR(add, del, layer)                               \
  void gdk_scene_manager::add(Node* n) { layer::Instance().show(n); } \
  void gdk_scene_manager::del(Node* n) { layer::Instance().hide(n); }
GDK_LAYER_PAIR(addPanel, delPanel, gdk_panelLayer)
GDK_LAYER_PAIR(addSetting, delSetting, gdk_settingLayer)
GDK_LAYER_PAIR(addAlert, delAlert, gdk_alertLayer)
GDK_LAYER_PAIR(addMessage, delMessage, gdk_messageLayer)
GDK_LAYER_PAIR(addGuide, delGuide, gdk_guideLayer)
GDK_LAYER_PAIR(addTip, delTip, gdk_tipLayer)
GDK_LAYER_PAIR(addLoading, delLoading, gdk_loadingLayer)
GDK_LAYER_PAIR(addDebug, delDebug, gdk_debugLayer)
GDK_LAYER_PAIR(addSystemUI, delSystemUI, gdk_systemPopLayer)
#undef GDK_LAYER_PAIR

void gdk_scene_manager::registerScriptCommands() {
  eng::ScriptCommand panel;
  panel.minArgs = panel.maxArgs = 1;
  panel.usage = "panel PATH";
  panel.run = [](const std::vector<std::string>& a) {
    gdk_panel_manager::show(a[0]);
    return eng::ScriptStep{};
  };
  eng::Script::addCommand("panel", panel);
  eng::ScriptCommand close;
  close.minArgs = close.maxArgs = 1;
  close.usage = "close PATH";
  close.run = [](const std::vector<std::string>& a) {
    for (auto* l : layers) {
      Node* ln = l->getNode();
      if (!ln) continue;
      for (auto& ch : ln->children()) {
        auto* p = ch->getComponent<gdk_viewPath>();
        if (p && p->path == a[0] && !ch->destroyed()) {
          l->hide(ch.get());
          return eng::ScriptStep{};
        }
      }
    }
    throw eng::Error("no view made from \"" + a[0] + "\" is shown");
  };
  eng::Script::addCommand("close", close);
}

void gdk_scene_manager::addLog(const std::string& str, float time) { gdk_logLayer::Instance().log(str, time); }

// ---------------------------------------------------------------- per-kind managers

namespace {
eng::NodePtr makeView(const std::string& itemID) {
  eng::NodePtr n = eng::World::get().instantiate(itemID);
  n->addComponent<gdk_viewPath>(itemID);
  return n;
}
}  // namespace

#define GDK_KIND_MANAGER_IMPL(cls, add, del)                                     \
  Node* cls::show(const std::string& itemID) {                                   \
    eng::NodePtr n = makeView(itemID);                                           \
    gdk_scene_manager::add(n.get());                                             \
    return n.get();                                                              \
  }                                                                              \
  Node* cls::show(const std::string& itemID, const gdk_nodeCallback& callback) { \
    eng::NodePtr n = makeView(itemID);                                           \
    gdk_scene_manager::add(n.get());                                             \
    if (callback) callback(n.get());                                             \
    return n.get();                                                              \
  }                                                                              \
  void cls::hide(Node* node) {                                                   \
    if (node) gdk_scene_manager::del(node);                                      \
  }
GDK_KIND_MANAGER_IMPL(gdk_panel_manager, addPanel, delPanel)
GDK_KIND_MANAGER_IMPL(gdk_alert_manager, addAlert, delAlert)
GDK_KIND_MANAGER_IMPL(gdk_setting_manager, addSetting, delSetting)
GDK_KIND_MANAGER_IMPL(gdk_guide_manager, addGuide, delGuide)
GDK_KIND_MANAGER_IMPL(gdk_tip_manager, addTip, delTip)
GDK_KIND_MANAGER_IMPL(gdk_loading_manager, addLoading, delLoading)
GDK_KIND_MANAGER_IMPL(gdk_debug_manager, addDebug, delDebug)
#undef GDK_KIND_MANAGER_IMPL

Node* gdk_systemUI_manager::show(const std::string& itemID) {
  eng::NodePtr n = makeView(itemID);
  gdk_scene_manager::addSystemUI(n.get());
  return n.get();
}
void gdk_systemUI_manager::hide(Node* node) {
  if (node) gdk_scene_manager::delSystemUI(node);
}

Node* gdk_message_manager::show(const std::string& itemID, const std::string& msg) {
  eng::NodePtr n = makeView(itemID);
  gdk_scene_manager::addMessage(n.get());
  Node* text = n->findChildDirect("Text");
  if (!text) text = n->findDeep("Text");
  if (text)
    if (auto* label = text->getComponent<eng::Text>()) label->setText(msg);
  if (eng::Trace::enabled()) eng::Trace::write("message", {{"text", msg}});
  eng::NodeRef ref = n->weak();
  gdk_runTime::setTimeOut(
      [ref] {
        if (Node* alive = eng::lock(ref)) gdk_message_manager::hide(alive);
      },
      1.0f, n.get());
  return n.get();
}

void gdk_message_manager::hide(Node* node) {
  if (node) gdk_scene_manager::delMessage(node);
}

void gdk_log_manager::log(const std::string& str, float time) { gdk_scene_manager::addLog(str, time); }

// ---------------------------------------------------------------- canvas fitting and read-out

void gdk_canvas::start() {
  // The window shows the design space letterboxed at its own aspect; a phone narrower than
  // 9:16 fits the width, anything wider fits the height. Full screen is the host's choice on
  // the desktop, so the window is left as the player sized it.
  float ratio = eng::kDesignWidth / eng::kDesignHeight;
  matchWidthOrHeight = ratio < 0.5625f ? 0.f : 1.f;
}

void gdk_info::awake() { eng::Time::setTargetFrameRate(100); }
void gdk_info::start() { m_LastUpdateShowTime = static_cast<float>(eng::Time::unscaledTime()); }

void gdk_info::update() {
  ++m_FrameUpdate;
  float now = static_cast<float>(eng::Time::unscaledTime());
  if (now - m_LastUpdateShowTime >= m_UpdateShowDeltaTime) {
    m_FPS = m_FrameUpdate / (now - m_LastUpdateShowTime);
    m_FrameUpdate = 0;
    m_LastUpdateShowTime = now;
  }
}

void gdk_info::render(eng::RenderContext& rc) {
  if (!gdk_game_manager::isDebug) return;
  eng::TextStyle st;
  st.fontSize = 20;
  st.align = eng::TextAlign::UpperLeft;
  st.wrap = false;
  // The rectangle 10, 10, 100, 100 from the top-left corner of the screen.
  eng::Rect r{-eng::kDesignWidth / 2 + 10, eng::kDesignHeight / 2 - 110, 100, 100};
  rc.drawText("FPS: " + std::to_string(static_cast<int>(m_FPS)), r, st);
}

// ---------------------------------------------------------------- facade

TimeModel gdk_game_manager::lastTime;
bool gdk_game_manager::isDebug = false;

void gdk_game_manager::init() {
  eng::Log::info("gdk_game_manager init");
  lastTime = gdk_game_data::lastTime();
  gdk_game_data::setLastTime(currentTimeModel());
}

void gdk_game_manager::message(const std::string& msg) { gdk_message_manager::show(MessageID::TextMessage, msg); }

void gdk_game_manager::log(const std::string& msg, float time) {
  if (!isDebug) return;
  gdk_log_manager::log(msg, time);
}
