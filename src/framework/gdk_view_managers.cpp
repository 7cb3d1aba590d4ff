/*
 * Turns template paths into views on the framework's layers and takes them off again. Each show
 * instantiates the template, tags it with its path and passes it to the scene manager, while the
 * matching hide ignores a null node. Messages also get their text filled in and a timer that hides
 * them. The path tag ties the two script commands together: a view shown by `panel` can later be
 * found by `close` through the same string.
 */
#include "framework/gdk_view_managers.h"

#include "engine/error.h"
#include "engine/image.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_scene_manager.h"

using eng::Node;

namespace {
eng::NodePtr makeView(const std::string& itemID) {
  eng::NodePtr n = eng::World::get().instantiate(itemID);
  // `close` compares this tag with its argument, so a view made without it could not be closed by
  // path.
  n->addComponent<gdk_viewPath>(itemID);
  return n;
}
}  // namespace

// The callback overload runs the callback after the view has been handed to its layer, and an
// empty callback is skipped.
#define GDK_KIND_MANAGER_IMPL(cls, kind, layer)                                  \
  Node* cls::show(const std::string& itemID) {                                   \
    eng::NodePtr n = makeView(itemID);                                           \
    gdk_scene_manager::add##kind(n.get());                                       \
    return n.get();                                                              \
  }                                                                              \
  Node* cls::show(const std::string& itemID, const gdk_nodeCallback& callback) { \
    eng::NodePtr n = makeView(itemID);                                           \
    gdk_scene_manager::add##kind(n.get());                                       \
    if (callback) callback(n.get());                                             \
    return n.get();                                                              \
  }                                                                              \
  void cls::hide(Node* node) {                                                   \
    if (node) gdk_scene_manager::del##kind(node);                                \
  }
GDK_VIEW_KINDS(GDK_KIND_MANAGER_IMPL)
#undef GDK_KIND_MANAGER_IMPL

Node* gdk_systemUI_manager::show(const std::string& itemID) {
  eng::NodePtr n = makeView(itemID);
  gdk_scene_manager::addSystemUI(n.get());
  return n.get();
}
void gdk_systemUI_manager::hide(Node* node) {
  if (node) gdk_scene_manager::delSystemUI(node);
}

namespace {
// A direct child "Text" wins over a deeper one. The result is null when no such node exists or it
// has no text component, and the message is then shown with its label untouched.
eng::Text* messageLabel(Node* n) {
  Node* text = n->findChildDirect("Text");
  if (!text) text = n->findDeep("Text");
  return text ? text->getComponent<eng::Text>() : nullptr;
}

/// Shows the message view with `msg`, or with `words` when they are given.
Node* showMessage(const std::string& itemID, const std::string& msg, const i18n::Words* words) {
  eng::NodePtr n = makeView(itemID);
  gdk_scene_manager::addMessage(n.get());
  // Resolved once for the trace line; the label is bound to the words themselves, so it can change
  // later while this string stays as it was.
  std::string shown = words ? i18n::text(*words) : msg;
  if (auto* label = messageLabel(n.get())) {
    if (words)
      i18n::bind(label, *words);
    else
      label->setText(msg);
  }
  if (eng::Trace::enabled()) {
    nlohmann::json line = {{"text", shown}};
    if (words) line["id"] = words->id;
    eng::Trace::write("message", line);
  }
  // The timer holds a weak reference because the view can be gone before the second is up; the
  // lock then gives null and nothing is hidden.
  eng::NodeRef ref = n->weak();
  gdk_runTime::setTimeOut(
      [ref] {
        if (Node* alive = eng::lock(ref)) gdk_message_manager::hide(alive);
      },
      1.0f, n.get());
  return n.get();
}
}  // namespace

Node* gdk_message_manager::show(const std::string& itemID, const std::string& msg) {
  return showMessage(itemID, msg, nullptr);
}

Node* gdk_message_manager::show(const std::string& itemID, const i18n::Words& words) {
  return showMessage(itemID, std::string(), &words);
}

void gdk_message_manager::hide(Node* node) {
  if (node) gdk_scene_manager::delMessage(node);
}

void gdk_log_manager::log(const std::string& str, float time) { gdk_scene_manager::addLog(str, time); }
void gdk_log_manager::log(const i18n::Words& words, float time) { gdk_logLayer::Instance().log(words, time); }

void gdk_view_managers::registerScriptCommands() {
  // `run` reads a[0] without checking the size, so the minimum argument count has to stay at least
  // 1.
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
    for (auto* l : gdk_allLayers()) {
      Node* ln = l->getNode();
      if (!ln) continue;
      for (auto& ch : ln->children()) {
        auto* p = ch->getComponent<gdk_viewPath>();
        // Views already destroyed but still listed are passed over, so with two views from one
        // path a second `close` can reach the other.
        if (p && p->path == a[0] && !ch->destroyed()) {
          l->hide(ch.get());
          // Stops at the first match, which also avoids walking on through a child list that hide
          // may have changed.
          return eng::ScriptStep{};
        }
      }
    }
    throw eng::Error("no view made from \"" + a[0] + "\" is shown");
  };
  eng::Script::addCommand("close", close);
}
