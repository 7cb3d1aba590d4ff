#pragma once
// Static helpers of the framework: plain UI nodes, tree search, splitting text, random
// numbers, fades and the local date.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "framework/time_model.h"

class gdk_utils {
 public:
  /// A node "Text" in the current scene: 100 x 100 at the origin, a red label of size 50,
  /// centred, wrapping and cut at the bottom, and a fitter sizing the rectangle to the text.
  static eng::Node* NewText();
  /// A node "Image" in the current scene: 100 x 100 at the origin with a plain image.
  static eng::Node* NewImage();
  /// A node "Button": 100 x 100, a fully transparent black image and an engine button;
  /// under `parent` (keeping its world position) when given, else in the current scene.
  static eng::Node* NewButton(eng::Node* parent = nullptr);
  /// A rectangle node `name` under `parent` filling it (anchors 0..1, no insets, scale 1).
  static eng::Node* NewPlane(eng::Node* parent, const std::string& name);
  /// The visible world width and height: the 720 x 1280 design space, which the window
  /// keeps whole at any screen size.
  static eng::Vec2 getSceneSize();
  /// The child path `name` ("Panel/Text") right under `t`; else the first match found by
  /// trying the same below each child in order, depth first; nullptr when none.
  static eng::Node* FindChild(const eng::Node* t, const std::string& name);
  /// Destroys every child of `t` (at the end of the frame).
  static void removeAllChildren(eng::Node* t);
  /// Splits `text` wherever the regular expression `separator` matches, ignoring case;
  /// empty pieces stay ("1,2," gives "1", "2", ""). A malformed pattern raises Error.
  static std::vector<std::string> Split(const std::string& text, const std::string& separator);
  /// min <= n < max, from a generator seeded with the millisecond tick on every call (calls
  /// within one millisecond agree). min == max gives min; min > max raises Error.
  static int Random(int min, int max);
  /// Gives the node a canvas group if it has none and fades it from 0 to 1 over `time`
  /// seconds of game time, then runs `action`.
  static void FideIn(eng::Node* node, float time, std::function<void()> action = {});
  /// Logs "canvasGroup:<name>" and fades the node from 1 to 0, then runs `action`.
  static void FideOut(eng::Node* node, float time, std::function<void()> action = {});
  /// The current local date and time.
  static TimeModel getTimeModel() { return currentTimeModel(); }
  /// True when `m` is today: Year, Month, DayOfWeek and DayOfYear equal those of now.
  static bool getTimeModelIsCurDay(const TimeModel& m) { return isSameDay(m, getTimeModel()); }
  static bool isSameDay(const TimeModel& a, const TimeModel& b) {
    return a.Year == b.Year && a.Month == b.Month && a.DayOfWeek == b.DayOfWeek && a.DayOfYear == b.DayOfYear;
  }
};
