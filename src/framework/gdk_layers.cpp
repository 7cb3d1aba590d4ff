/*
 * Puts views on their layer's node, counts them, and shows a dimming mask while the count is above
 * zero. Showing and hiding end in baseShow and baseHide; scale and message layers wrap these in
 * tweens on unscaled time and call baseHide only when the closing tween is over. Log layers cut
 * text into lines that a column component stacks each frame. Layers hold their nodes weakly, so
 * setNode must attach a node before views can appear on it.
 */
#include "framework/gdk_layers.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/render.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/gdk_coroutine.h"

using eng::Node;

namespace {

std::string viewPath(Node* n) {
  if (auto* p = n->getComponent<gdk_viewPath>()) return p->path;
  return n->name();
}

// The enabled check comes first, so the path is not looked up when tracing is off.
void traceView(const char* kind, const std::string& layer, Node* n) {
  if (eng::Trace::enabled()) eng::Trace::write(kind, {{"layer", layer}, {"path", viewPath(n)}});
}

// Number of UTF-8 code points, and the byte offset of code point `n`.
size_t codePoints(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts characters,
  // so a two-byte letter counts once.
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

}  // namespace

const std::vector<gdk_layerBase*>& gdk_allLayers() {
  static const std::vector<gdk_layerBase*> all = {
      &gdk_floorLayer::Instance(),   &gdk_menuLayer::Instance(),    &gdk_panelLayer::Instance(),
      &gdk_popMenuLayer::Instance(), &gdk_settingLayer::Instance(), &gdk_alertLayer::Instance(),
      &gdk_messageLayer::Instance(), &gdk_guideLayer::Instance(),   &gdk_tipLayer::Instance(),
      &gdk_waitingLayer::Instance(), &gdk_loadingLayer::Instance(), &gdk_systemPopLayer::Instance(),
      &gdk_debugLayer::Instance(),   &gdk_logLayer::Instance()};
  return all;
}

// Attaching a node starts the layer afresh: the count returns to zero and the old mask is
// forgotten. Null only detaches.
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
  // Starts hidden to agree with the zero count; updateMask turns it on with the first view.
  m->setActive(false);
  m->setAsFirstSibling();
  m->setLocalPosition(eng::Vec3{0, 0, 1});
  m->setLocalScale(1);
  mask = m->weak();
}

// Null when no node is attached or the attached one is gone.
Node* gdk_layerBase::getNode() { return eng::lock(node); }

void gdk_layerBase::baseShow(Node* n) {
  ++childCount;
  n->setActive(true);
  if (Node* layer = getNode()) layer->addChild(n->shared_from_this(), false);
  updateMask();
  traceView("show", layerName, n);
}

// The trace comes before destroy because it reads the path from the node. With two views up,
// hiding one leaves the count at 1 and the mask on.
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
  // Acts on changes only, so the trace gets one entry per switch and not one per view.
  if (m->activeSelf() == on) return;
  m->setActive(on);
  if (eng::Trace::enabled()) eng::Trace::write("mask", {{"layer", layerName}, {"active", on}});
}

template <class T>
void gdk_scaleLayer<T>::show(Node* n) {
  auto* style = n->getComponent<gdk_tweenStyle>();
  // What still shrinks on this layer goes now: the new view takes its place.
  std::vector<eng::NodeRef> closing;
  // Swapped out first, so the loop walks a private list and closing_ is already empty for later
  // hides.
  closing.swap(closing_);
  for (auto& ref : closing)
    if (Node* old = eng::lock(ref); old && !old->destroyed() && old != n) {
      eng::Tween::killAll(old);
      this->baseHide(old);
    }
  this->baseShow(n);
  if (style) {
    n->setLocalScale(0);
    // Views come and go on real time: also while the game's clock is held (the pause panel).
    eng::Tween::scale(n, 1.0f, kShowSeconds).ease(style->showEase).unscaled();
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
  // Held weakly because the view may be destroyed before the tween ends.
  eng::NodeRef ref = n->weak();
  closing_.push_back(ref);
  // Stops a growing tween that may still run, which would otherwise compete with the shrink for
  // the scale.
  eng::Tween::killAll(n);
  eng::Tween::scale(n, 0.0f, kHideSeconds).ease(style->hideEase).unscaled().onComplete([this, ref] {
    // Two references are the same when neither owner orders before the other. This also works for
    // an expired one, which lock could not identify.
    std::erase_if(closing_, [&ref](const eng::NodeRef& r) { return !r.owner_before(ref) && !ref.owner_before(r); });
    if (Node* alive = eng::lock(ref)) this->baseHide(alive);
  });
}

void gdk_messageLayer::show(Node* n) {
  baseShow(n);
  auto* group = n->getComponent<eng::CanvasGroup>();
  if (!group) group = n->addComponent<eng::CanvasGroup>();
  group->alpha = 0;
  eng::Tween::fade(group, 1.0f, 0.5f).unscaled();
}

void gdk_messageLayer::hide(Node* n) {
  auto* group = n->getComponent<eng::CanvasGroup>();
  if (!group) group = n->addComponent<eng::CanvasGroup>();
  eng::NodeRef ref = n->weak();
  // Fades from full opacity even if the fade-in was not finished. The view stays counted until the
  // half second is over.
  group->alpha = 1;
  eng::Tween::fade(group, 0.0f, 0.5f).unscaled().onComplete([this, ref] {
    Node* alive = eng::lock(ref);
    if (!alive) return;
    eng::Log::info("canvasGroup:");
    eng::Log::info(alive->name());
    baseHide(alive);
  });
}

// Positions are centres, hence the half heights: in a layer 1000 high, two lines of 24 sit at y
// 488 and 464. Running every frame closes the gap when a line goes.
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

// Cuts 40 characters at a time, but only from 42 up, so no line is left with a single character:
// 41 stay whole, 42 become 40 and 2.
std::vector<std::string> gdk_logLayer::cutLines(const std::string& str) {
  std::vector<std::string> out;
  std::string rest = str;
  int cut = 0;
  while (codePoints(rest) >= 42) {
    if (cut == 100) return out;  // more than 100 lines would be needed: the rest is not shown
    // Cutting at a code point's offset keeps a multi-byte character from being split.
    size_t b = byteOffset(rest, 40);
    out.push_back(rest.substr(0, b));
    rest = rest.substr(b);
    ++cut;
  }
  if (!rest.empty()) out.push_back(rest);
  return out;
}

void gdk_logLayer::log(const std::string& str, float time) { showLines(str, time); }

void gdk_logLayer::log(const i18n::Words& words, float time) {
  std::vector<eng::Text*> labels = showLines(i18n::text(words), time);
  // Only an uncut text can be bound, since the label then shows the whole of `words`; a piece of a
  // longer text has no words of its own.
  if (labels.size() == 1) i18n::bind(labels[0], words);
}

std::vector<eng::Text*> gdk_logLayer::showLines(const std::string& str, float time) {
  std::vector<eng::Text*> out;
  Node* layer = getNode();
  if (!layer) {
    eng::Log::info("禁止在场景onload执行log");
    return out;
  }
  for (auto& line : cutLines(str)) {
    eng::NodePtr item = Node::create("logItem");
    item->setSize({eng::kDesignWidth, eng::kDesignHeight});
    auto* t = item->addComponent<eng::Text>(line, 20);
    t->setColor(eng::Color(1, 0, 0, 1));
    t->style().align = eng::TextAlign::MiddleCenter;
    out.push_back(t);
    item->makeLive();
    show(item.get());
    Node* raw = item.get();
    // The timer holds no ownership, so a line already removed with its scene is noticed and not
    // touched.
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
  return out;
}

namespace {
// The layer singletons outlive scenes; a fresh start leaves them without a node, as before the
// first scene.
const bool kProcessState = eng::ProcessState::add({"layers", eng::ResetStage::Framework, eng::Lifetime::Process, [] {
                                                     for (auto* l : gdk_allLayers()) {
                                                       // Null drops the node and mask references and zeroes
                                                       // the count, so nothing from the previous run is
                                                       // carried over.
                                                       l->setNode(nullptr);
                                                       l->items.clear();
                                                     }
                                                   }});
}  // namespace
