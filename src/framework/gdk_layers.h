#pragma once
// The fourteen UI layers of every scene. Each layer class is a process-wide singleton whose
// node is replaced at every scene start (setNode), so views of an old scene die with it.
// Panels, setting views and alerts sit above a dimming mask that also takes the touches
// aimed at the views below; the mask shows exactly while the layer holds a view.
#include <string>
#include <vector>

#include "engine/ease.h"
#include "engine/node.h"
#include "framework/text_table.h"

/// Where a template's root asks to come from (kept for the templates; no layer reads it).
enum class gdk_tweenStyle_type { TOP = 0, LEFT = 1, RIGHT = 2, BOTTOM = 3, CENTER = 4 };

/// Put on a template's root to make its layer pop it in and out with a 0.2 s scale tween.
class gdk_tweenStyle : public eng::Component {
 public:
  gdk_tweenStyle_type showType = gdk_tweenStyle_type::LEFT;
  gdk_tweenStyle_type hideType = gdk_tweenStyle_type::LEFT;
  eng::EaseKind showEase = eng::EaseKind::OutBack;
  /// A closing view only shrinks: an ease that overshoots would grow it first.
  eng::EaseKind hideEase = eng::EaseKind::InQuad;
};

/// The resource path a view was made from (for the trace and tools).
class gdk_viewPath : public eng::Component {
 public:
  explicit gdk_viewPath(std::string p) : path(std::move(p)) {}
  std::string path;
};

class gdk_layerBase {
 public:
  explicit gdk_layerBase(std::string name) : layerName(std::move(name)) {}
  virtual ~gdk_layerBase() = default;
  virtual bool isMask() { return false; }
  /// Takes the layer node of a new scene; resets the count and builds the mask.
  virtual void setNode(eng::Node* node);
  virtual eng::Node* getNode();
  /// Places `node` on the layer (activates it, re-parents it keeping its local values).
  virtual void show(eng::Node* node);
  /// Takes `node` off the layer and destroys it.
  virtual void hide(eng::Node* node);
  virtual void hideAll() {}

  eng::NodeRef node;
  eng::NodeRef mask;
  int childCount = 0;
  std::vector<eng::Node*> items;  // kept for the templates; never used
  const std::string layerName;

 protected:
  void baseShow(eng::Node* node);
  void baseHide(eng::Node* node);
  void updateMask();
};

template <class T>
class gdk_baseLayer : public gdk_layerBase {
 public:
  using gdk_layerBase::gdk_layerBase;
  static T& Instance() {
    static T instance;
    return instance;
  }
};

/// Layers that pop views with a scale tween when the view's root carries a gdk_tweenStyle:
/// 0.2 s in, 0.12 s out. A view shown while another of the layer still shrinks replaces it at
/// once, so two cards never stand on the screen together.
template <class T>
class gdk_scaleLayer : public gdk_baseLayer<T> {
 public:
  using gdk_baseLayer<T>::gdk_baseLayer;
  static constexpr float kShowSeconds = 0.2f;
  static constexpr float kHideSeconds = 0.12f;
  void show(eng::Node* node) override;
  void hide(eng::Node* node) override;

 private:
  std::vector<eng::NodeRef> closing_;
};

#define GDK_SCALE_LAYER(cls, name, masked)    \
  class cls : public gdk_scaleLayer<cls> {    \
   public:                                    \
    cls() : gdk_scaleLayer<cls>(name) {}      \
    bool isMask() override { return masked; } \
  };

GDK_SCALE_LAYER(gdk_floorLayer, "floorLayer", false)
GDK_SCALE_LAYER(gdk_menuLayer, "menuLayer", false)
GDK_SCALE_LAYER(gdk_panelLayer, "panelLayer", true)
GDK_SCALE_LAYER(gdk_popMenuLayer, "popMenuLayer", false)
GDK_SCALE_LAYER(gdk_settingLayer, "settingLayer", true)
GDK_SCALE_LAYER(gdk_alertLayer, "alertLayer", true)
GDK_SCALE_LAYER(gdk_guideLayer, "guideLayer", false)
GDK_SCALE_LAYER(gdk_tipLayer, "tipLayer", false)
GDK_SCALE_LAYER(gdk_waitingLayer, "waitingLayer", false)
GDK_SCALE_LAYER(gdk_loadingLayer, "loadingLayer", false)
GDK_SCALE_LAYER(gdk_systemPopLayer, "systemPopLayer", false)
GDK_SCALE_LAYER(gdk_debugLayer, "debugLayer", false)
#undef GDK_SCALE_LAYER

/// Text messages: fade in over 0.5 s when shown, fade out over 0.5 s before they go.
class gdk_messageLayer : public gdk_baseLayer<gdk_messageLayer> {
 public:
  gdk_messageLayer() : gdk_baseLayer("messageLayer") {}
  void show(eng::Node* node) override;
  void hide(eng::Node* node) override;
};

/// The floating debug text: lines of at most 40 characters stacked in a column.
class gdk_logLayer : public gdk_baseLayer<gdk_logLayer> {
 public:
  gdk_logLayer() : gdk_baseLayer("logLayer") {}
  void setNode(eng::Node* node) override;
  /// Shows `str` for `time` seconds, cut into lines while 42 or more characters remain.
  void log(const std::string& str, float time);
  /// Shows `words` in the player's language; a text of one line stays bound to its words.
  void log(const i18n::Words& words, float time);
  /// The lines `log` makes of a text (at most 100 cut lines, then the remainder).
  static std::vector<std::string> cutLines(const std::string& str);

 private:
  /// Shows each line for `time` seconds; returns their labels.
  std::vector<eng::Text*> showLines(const std::string& str, float time);
};

/// Stacks the log layer's lines from the top of the screen down.
class gdk_logColumn : public eng::Component {
 public:
  void lateUpdate() override;
};

/// The fourteen layers, bottom first: the order the scene manager stacks them in every scene.
const std::vector<gdk_layerBase*>& gdk_allLayers();
