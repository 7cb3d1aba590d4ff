#pragma once
// The in-game console: a draggable window (Dear ImGui) listing every engine log line in its
// kind's colour (errors red, warnings yellow, the rest white). Q toggles it, as does the
// developer panel's "LOG" button; "清空" ("Clear") empties it and "合并信息" ("Collapse") hides
// a line that repeats the one before it. Its title and buttons are in the player's language.
//
// The window opens below the frame-rate read-out and above the banner strip at the bottom
// (stripBelow), so neither covers the other.
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"

class gdk_debugConsole : public eng::Component {
 public:
  struct Log {
    std::string Message;
    std::string StackTrace;
    eng::LogLevel LogType = eng::LogLevel::Info;
  };

  /// The enabled console, or nullptr.
  static gdk_debugConsole* Instance;

  /// The key (lower-case SDL name) that toggles the window.
  std::string ShortcutKey = "q";
  /// Open on a shake: a device acceleration whose squared length exceeds shakeAcceleration.
  /// The desktop has no accelerometer, so it never fires there.
  bool ShakeToOpen = false;
  float shakeAcceleration = 3;
  /// Keep at most maxLogs entries (the oldest go first).
  bool restrictLogCount = false;
  int maxLogs = 1000;
  std::vector<Log> logs;
  bool visible = false;
  /// Hide an entry whose message repeats the one before it.
  bool collapse = false;
  /// The window in screen pixels (x, y from the top left); set on the first draw to the
  /// screen less a 20-pixel margin, from below the frame-rate read-out down to the banner
  /// strip, and updated when dragged.
  eng::Rect windowRect{20, 20, -1, -1};
  /// The height of what the host draws along the bottom edge (a banner), in design units; the
  /// window stops above it. Unset: nothing is there.
  std::function<float()> stripBelow;
  /// The window's first place for a screen of `display` size (design units).
  eng::Rect firstRect(eng::Vec2 display) const;
  /// The window's title and button texts in the player's language (the title carries the
  /// window's fixed id, "###666", so a language change keeps its place).
  static std::string title();
  /// The drag handle inside the window.
  eng::Rect titleBarRect{0, 0, 10000, 20};

  /// Toggles the window.
  void Show() { visible = !visible; }
  /// The entries drawn with `collapse` as it is now: indexes into logs.
  std::vector<size_t> shownEntries() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onGui() override;

 private:
  void add(eng::LogLevel level, const std::string& text);
  int sub_ = 0;
};
