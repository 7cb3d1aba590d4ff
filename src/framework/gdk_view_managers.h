#pragma once
// The per-kind view managers: each makes a view from a template (tagged with the path it came
// from) and hands it to its layer through the scene manager; `hide` takes it off again.
#include <functional>
#include <string>

#include "engine/node.h"
#include "framework/gdk_view_kinds.h"
#include "framework/text_table.h"

using gdk_nodeCallback = std::function<void(eng::Node*)>;

/// Instantiates a template and hands it to a layer; `hide` takes it off again.
#define GDK_KIND_MANAGER(cls, kind, layer)                                               \
  class cls {                                                                            \
   public:                                                                               \
    static eng::Node* show(const std::string& itemID);                                   \
    static eng::Node* show(const std::string& itemID, const gdk_nodeCallback& callback); \
    static void hide(eng::Node* node);                                                   \
    static void hideAll() {}                                                             \
  };

GDK_VIEW_KINDS(GDK_KIND_MANAGER)
#undef GDK_KIND_MANAGER

class gdk_systemUI_manager {
 public:
  static eng::Node* show(const std::string& itemID);
  static void hide(eng::Node* node);
};

class gdk_message_manager {
 public:
  /// Shows `msg` in the text-message template for one framework second, then fades it out.
  static eng::Node* show(const std::string& itemID, const std::string& msg);
  /// The same with words of the text table: the message follows a language change while shown,
  /// and its trace line names the id too.
  static eng::Node* show(const std::string& itemID, const i18n::Words& words);
  static void hide(eng::Node* node);
};

class gdk_log_manager {
 public:
  static void log(const std::string& str, float time);
  static void log(const i18n::Words& words, float time);
};

namespace gdk_view_managers {
/// Adds the automation commands `panel PATH` (show a template on the panel layer) and
/// `close PATH` (hide the first view made from PATH, on whichever layer holds it).
void registerScriptCommands();
}  // namespace gdk_view_managers
