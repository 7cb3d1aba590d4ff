/*
 * Static helpers for building UI nodes, searching and clearing node trees, splitting text, drawing
 * random integers and fading nodes. The builders first create a node under the scene root; moving
 * it elsewhere is a separate step. Utils::addDebugBtn combines the button and text builders on the
 * scene manager's canvas, and two small functions convert between angles and coordinates.
 */
#include "framework/gdk_utils.h"

#include <cmath>
#include <regex>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/gdk_scene_manager.h"
#include "framework/text_table.h"
#include "framework/utils.h"

namespace {

eng::Node* newRectNode(const std::string& name) {
  eng::Node* n = eng::World::get().sceneRoot().createChild(name);
  n->setSize({100, 100});
  n->setLocalPosition(eng::Vec3{0, 0, 0});
  n->setLocalScale(1);
  return n;
}

// Reuses a group already on the node, so repeated fades work on the same alpha.
eng::CanvasGroup* canvasGroupOf(eng::Node* n) {
  auto* g = n->getComponent<eng::CanvasGroup>();
  return g ? g : n->addComponent<eng::CanvasGroup>();
}

}  // namespace

eng::Node* gdk_utils::NewText() {
  eng::Node* n = newRectNode("Text");
  auto* t = n->addComponent<eng::Text>();
  eng::TextStyle& s = t->style();
  s.fontSize = 50;
  s.color = eng::Color(1, 0, 0, 1);
  s.wrap = true;
  s.truncate = true;
  s.align = eng::TextAlign::MiddleCenter;
  s.bold = false;
  // The fitter sizes the node to its text, so the 100 x 100 from newRectNode is only a starting
  // size.
  auto* fit = n->addComponent<eng::ContentSizeFitter>();
  fit->horizontalFit = eng::ContentSizeFitter::Fit::PreferredSize;
  fit->verticalFit = eng::ContentSizeFitter::Fit::PreferredSize;
  return n;
}

eng::Node* gdk_utils::NewImage() {
  eng::Node* n = newRectNode("Image");
  n->addComponent<eng::Image>();
  return n;
}

eng::Node* gdk_utils::NewButton(eng::Node* parent) {
  eng::Node* n = newRectNode("Button");
  // With a null parent the button stays under the scene root.
  if (parent) parent->addChild(n->shared_from_this(), true);
  n->addComponent<eng::Image>()->setColor(eng::Color(0, 0, 0, 0));
  n->addComponent<eng::Button>();
  return n;
}

eng::Node* gdk_utils::NewPlane(eng::Node* parent, const std::string& name) {
  eng::Node* n = parent->createChild(name);
  n->stretchToParent();
  n->setLocalScale(1);
  return n;
}

eng::Vec2 gdk_utils::getSceneSize() { return {eng::kDesignWidth, eng::kDesignHeight}; }

// Depth first: at each node the direct lookup runs before any child is searched, but the first
// child's whole subtree is searched before the second child's. A deep match under the first child
// therefore wins over a shallower one under the second. A null start gives nullptr.
eng::Node* gdk_utils::FindChild(const eng::Node* t, const std::string& name) {
  if (!t) return nullptr;
  if (eng::Node* direct = t->findPath(name)) return direct;
  for (auto& c : t->children())
    if (eng::Node* found = FindChild(c.get(), name)) return found;
  return nullptr;
}

void gdk_utils::removeAllChildren(eng::Node* t) {
  if (t) t->destroyChildren();
}

// `separator` is a case-insensitive regular expression, not plain text: "aXbxc" split by "x" gives
// a, b, c, while "." matches every character and must be escaped to split at dots. Separators at
// the ends leave empty pieces (",a," by "," gives "", "a", ""), and a text without a match comes
// back whole.
std::vector<std::string> gdk_utils::Split(const std::string& text, const std::string& separator) {
  std::regex re;
  try {
    re = std::regex(separator, std::regex::ECMAScript | std::regex::icase);
  } catch (const std::regex_error& e) {
    throw eng::Error("Split: bad separator pattern \"" + separator + "\": " + e.what());
  }
  std::vector<std::string> out;
  size_t from = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    size_t at = static_cast<size_t>(it->position());
    out.push_back(text.substr(from, at - from));
    from = at + static_cast<size_t>(it->length());
  }
  out.push_back(text.substr(from));
  return out;
}

int gdk_utils::Random(int min, int max) {
  if (min > max) throw eng::Error("Random: min " + std::to_string(min) + " is above max " + std::to_string(max));
  // Equal bounds return here without drawing from the generator.
  if (min == max) return min;
  return eng::Rng::range(min, max);
}

void gdk_utils::FideIn(eng::Node* node, float time, std::function<void()> action) {
  eng::CanvasGroup* g = canvasGroupOf(node);
  // Starts from invisible whatever alpha the node had before.
  g->alpha = 0;
  auto t = eng::Tween::fade(g, 1, time);
  if (action) t.onComplete(std::move(action));
}

// Only the alpha changes; the node stays in the tree at 0, so removing it is left to `action`.
void gdk_utils::FideOut(eng::Node* node, float time, std::function<void()> action) {
  eng::Log::info("canvasGroup:" + node->name());
  eng::CanvasGroup* g = canvasGroupOf(node);
  g->alpha = 1;
  auto t = eng::Tween::fade(g, 0, time);
  if (action) t.onComplete(std::move(action));
}

// ---------------------------------------------------------------- Utils

eng::Node* Utils::addDebugBtn(std::function<void()> action) {
  eng::Node* parent = eng::lock(gdk_scene_manager::canvas);
  eng::Node* btn = gdk_utils::NewButton(parent);
  btn->setSize({80, 80});
  eng::Node* label = gdk_utils::NewText();
  label->setParent(btn, false);
  auto* text = label->getComponent<eng::Text>();
  text->setFontSize(20);
  i18n::bind(text, i18n::tr("debug.button"));  // "DEBUG" in every language
  eng::Vec2 half = gdk_utils::getSceneSize() / 2;
  eng::Vec2 pos = half - btn->rectSize();
  // With the 80-unit button, x exceeds 360 once the design width is above 880: a width of 1000
  // gives 500 - 80 = 420, which becomes 280, and the button also moves down by 80.
  if (pos.x > 360) pos = {280, pos.y - 80};
  btn->setLocalPosition(pos.x, pos.y);
  btn->getComponent<eng::Button>()->onClick.add([action = std::move(action)] {
    if (action) action();
  });
  return btn;
}

// Returns the sine part first, then the cosine part: length 10 at 30 degrees gives about (5,
// 8.66). For an angle from TanAngle that is y first, then x.
std::pair<double, double> Utils::hypotenuse(double length, double angleDeg) {
  double rad = angleDeg * 0.017453292519943295;
  return {std::sin(rad) * length, std::cos(rad) * length};
}

// Degrees from the positive x axis, between -180 and 180: from (0, 0) to (0, 5) is about 90, and
// to (5, -5) about -45. atan2 takes the signs of both differences, so a vertical line needs no
// special case.
float Utils::TanAngle(eng::Vec2 from, eng::Vec2 to) {
  return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 57.29578);
}
