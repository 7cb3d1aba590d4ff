// The script command `tree [NODE]`: one trace line of kind "tree" listing the active nodes of
// the current scene and of the UI layers (or of the subtree under the first node named NODE),
// each with its name, path, world rectangle, whether it takes taps and its label's text (with the
// text table's id when the label is bound to one, whether the text fits its box, the size it
// is drawn at and its colour); and
// `templates`: one trace line of kind "templates" with the path of every registered template.
#include <iostream>

#include "automation/automation.h"
#include "engine/error.h"
#include "engine/image.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "engine/ui/events.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "framework/text_table.h"

namespace automation {
namespace {

/// A node takes taps when one of its working components answers a press or a click (a
/// button that is switched off does not).
bool takesTaps(const eng::Node& n) {
  for (auto& c : n.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* s = dynamic_cast<eng::Selectable*>(c.get())) {
      if (s->interactable) return true;
      continue;
    }
    if (dynamic_cast<eng::PointerClickHandler*>(c.get()) || dynamic_cast<eng::PointerDownHandler*>(c.get()))
      return true;
  }
  return false;
}

void walk(const eng::Node& n, const std::string& parentPath, nlohmann::json& out) {
  if (!n.activeInHierarchy() || n.destroyed()) return;
  const std::string path = parentPath.empty() ? n.name() : parentPath + "/" + n.name();
  const eng::Rect r = n.worldRect();
  nlohmann::json e = {{"name", n.name()}, {"path", path}, {"rect", {r.x, r.y, r.w, r.h}}, {"clickable", takesTaps(n)}};
  if (auto* t = n.getComponent<eng::Text>()) {
    e["text"] = t->text();
    if (const i18n::Words* w = i18n::boundWords(t)) e["textId"] = w->id;
    e["fits"] = t->fit().fits;
    // The size it is drawn at, and the size it was given when it shrank to fit its box.
    const int drawn = t->style().shrinkToFit ? t->fit().fontSize : t->style().fontSize;
    e["fontSize"] = drawn;
    if (drawn < t->style().fontSize) e["shrunkFrom"] = t->style().fontSize;
    const eng::Color c = t->color();
    e["color"] = {c.r, c.g, c.b, c.a};
  }
  out.push_back(std::move(e));
  for (auto& c : n.children()) walk(*c, path, out);
}

/// The path of `n` from its top-level node.
std::string parentPathOf(const eng::Node& n) {
  std::string path;
  for (const eng::Node* p = n.parent(); p && p->parent(); p = p->parent())
    path = path.empty() ? p->name() : p->name() + "/" + path;
  return path;
}

}  // namespace

void registerTreeCommand() {
  eng::Script::addCommand(
      "tree",
      {0, 1, nullptr,
       [](const std::vector<std::string>& a) {
         auto& w = eng::World::get();
         nlohmann::json nodes = nlohmann::json::array();
         if (!a.empty()) {
           eng::Node* n = w.find(a[0]);
           if (!n) throw eng::Error("tree: no active node named \"" + a[0] + "\"");
           walk(*n, parentPathOf(*n), nodes);
         } else {
           for (eng::Node* root : {&w.sceneRoot(), &w.persistentRoot()})
             for (auto& c : root->children()) walk(*c, "", nodes);
         }
         nlohmann::json line = {{"root", a.empty() ? nlohmann::json() : nlohmann::json(a[0])}, {"nodes", nodes}};
         eng::Trace::write("tree", line);
         std::cout << "tree " << line.dump() << std::endl;
         return eng::ScriptStep{};
       },
       "tree [NODE]: trace the active nodes (of the subtree under NODE)"});
  eng::ScriptCommand templates;
  templates.run = [](const std::vector<std::string>&) {
    eng::Trace::write("templates", {{"paths", eng::World::get().templatePaths()}});
    return eng::ScriptStep{};
  };
  templates.usage = "templates: trace the path of every registered template";
  templates.recorded = false;
  eng::Script::addCommand("templates", templates);
}

}  // namespace automation
