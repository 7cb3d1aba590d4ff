#pragma once
// The developer panel: one button per test action (progress, adverts, guide and alert
// previews, the easing demo, a few switches), on the debug layer. The "DEBUG" button of the
// lobby and the play scene opens it when the game configuration's isDebug is set.
//
// Below the buttons, the clock row: the date the game lives by (eng::Clock), a field to pin
// another one, a step to the next day, and the way back to the real clock.
//
// Each entry is known by the design's own label ("加金币"): the row's node is named by it in
// both languages, so a script presses `click 加金币` whatever the player's language, while the
// row shows the entry's text in the player's language (text table ids "debug.*").
//
// An entry whose screen is not in this build logs one line ("GameDebug: ... is not built
// yet") instead of failing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/ui/input_field.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "framework/text_table.h"

class GameDebug : public gdk_base_panel {
 public:
  using Action = std::function<void()>;
  struct Entry {
    /// The design's label: the row's node name and what press() takes.
    std::string label;
    /// What the row shows.
    i18n::Words words;
    Action action;
  };
  using Table = std::vector<Entry>;

  /// Holds the buttons, four to a row.
  eng::Node* boxContent = nullptr;
  /// Emptied on load; nothing is put into it.
  eng::Node* infoContent = nullptr;
  /// The actions by label, in button order; built before the first frame.
  Table table;
  /// The clock row: today's date and where it comes from, and the field for a date to pin.
  eng::Text* clockText = nullptr;
  eng::InputField* clockField = nullptr;

  static constexpr int kColumns = 4;
  static constexpr float kCellW = 156, kCellH = 66;

  /// Empties both containers.
  void OnLoad() override;
  /// Builds the table and one button per entry (a GameDebugItemPrefab row).
  void OnStart() override;
  /// Takes the panel off the debug layer.
  void close() override;

  /// The action table for this panel (entries that close call close()).
  Table buildTable();
  /// Runs the entry labelled `label` as its button does; false when there is none.
  bool press(const std::string& label);

  /// Pins "today" to `date` ("YYYY-MM-DD"). A text that is not a real date changes nothing
  /// and says why in a message.
  void setClock(const std::string& date);
  /// Pins "today" to the day after today.
  void nextDay();
  /// Back to the real clock.
  void systemClock();
  /// Shows today's date in the clock row ("今天 2026-03-02 (固定)" while pinned, "Today
  /// 2026-03-02 (pinned)" in English).
  void refreshClock();

  /// Every ease of the tween library in turn on a 350 x 350 picture under "Canvas", 2.5 s
  /// apart, each named in the picture's label; the picture goes 2 s after the last one.
  static void playEaseDemo();
  /// The two alert previews: the coin reward alert for `coins` (reward id 2), and the welcome
  /// reward alert filled with a record of ID 104, num 1, range "0.3", other "25,25".
  static void previewCoinReward(int coins);
  static void previewWelcomeReward();
  /// Shows the template `path` on the layer of `show` and runs `then` on it; when the template
  /// is not built, logs "GameDebug: <what> (<path>) is not built yet" and returns nullptr.
  static eng::Node* preview(const std::string& path, const std::string& what, eng::Node* (*show)(const std::string&),
                            const std::function<void(eng::Node*)>& then = {});
};

/// The speed panel: the launcher's ball speed and glide-back speed, each with − and + buttons
/// (steps of kStep units per second, never below kMin).
class GameDebugSpeedPanel : public gdk_base_panel {
 public:
  static constexpr int kStep = 100;
  static constexpr int kMin = 100;
  eng::Text* speedText = nullptr;
  eng::Text* backText = nullptr;

  void OnStart() override;
  void changeSpeed(int delta);
  void changeBackSpeed(int delta);
  void refresh();
};

class GameDebugModule : public gdk_base_Imodule {};

/// Places the developer tools that only a scene can carry: the file log and the console,
/// on one node that lives for the whole run. `placeDebugTools` adds them once per run.
class GameDebugTools {
 public:
  /// Adds a persistent node "DebugTools" with gdk_logger and gdk_debugConsole (and the
  /// immediate-mode GUI pass) unless it exists. Returns the node.
  static eng::Node* place();
  /// Whether the developer tools were asked for on the command line ("--debug").
  static bool forced;
};
