#pragma once
// The six guides. The letter-linking guide teaches a drag through letter cells in a given
// order while it draws the lines; the others point at a button with a sliding arrow and show
// a picture bubble.
#include <functional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ui/events.h"
#include "framework/event_id.h"
#include "framework/gdk_module.h"
#include "tutorials/guide_base.h"

/// The tracing state of the letter-linking guide.
class SelectGuideModule : public gdk_base_Imodule {
 public:
  std::vector<eng::Node*> touchMoveNodeList;
  /// The last node reached; −1 while no trace runs.
  int touchMoveIndex = -1;
  bool isTouch = false;
  /// The trace ended: true when every node was reached.
  std::function<void(bool)> onEnd;
  /// Node `index` of the path was reached.
  std::function<void(int)> onReach;
  /// The finger moved: the last reached node's local position and the finger's point.
  std::function<void(eng::Vec2, eng::Vec2)> onMove;

  /// A new path to trace; clears isTouch and the index.
  void setPath(std::vector<eng::Node*> nodes, std::function<void(bool)> end, std::function<void(int)> reach,
               std::function<void(eng::Vec2, eng::Vec2)> move);
  /// Pointer pressed on `cell`: only the path's first node starts a trace.
  void touchDown(eng::Node* cell);
  /// Pointer entered `cell`: the next node of the path extends the trace; others are ignored.
  void touchEnter(eng::Node* cell);
  /// Pointer released on `cell`: ends the trace and deselects the cell and the whole path.
  void touchUp(eng::Node* cell);
  /// The finger's point while a trace runs.
  void touchMove(eng::Vec2 point);

  /// Highlight on: the cell's "Image" pops in over 0.25 s, its letter turns white.
  static void select(eng::Node* cell);
  /// Highlight off: "Image" shrinks away over 0.25 s, the letter turns black.
  static void deselect(eng::Node* cell);
};

/// A letter cell: hands its pointer to the tracing state and remembers its letter.
class SelectGuideItem : public eng::Component,
                        public eng::PointerDownHandler,
                        public eng::PointerEnterHandler,
                        public eng::PointerUpHandler {
 public:
  std::string letter;
  void awake() override;
  void onPointerDown(eng::PointerEventData&) override;
  void onPointerEnter(eng::PointerEventData&) override;
  void onPointerUp(eng::PointerEventData&) override;
};

/// On the traced-lines box: while a trace runs, passes the finger's point (in the box's own
/// coordinates) to the tracing state.
class SelectGuideBox : public eng::Component {
 public:
  void update() override;
};

/// Lays the rectangle `line` between p and q: as wide as their distance (whole units), turned
/// to their angle, centred on their midpoint. Its height stays.
void drawLine(eng::Node* line, eng::Vec2 p, eng::Vec2 q);

class SelectGuide : public BaseGuideLayer {
 public:
  std::vector<eng::Node*> itemList;
  eng::Node* LineBgBox = nullptr;
  eng::Node* LineBox = nullptr;
  eng::Node* ListBox = nullptr;
  eng::Node* moveLineItem = nullptr;
  eng::Node* LineBgBoxItem = nullptr;
  eng::Node* LineBoxItem = nullptr;
  eng::Node* pathItem = nullptr;

  struct Step {
    std::vector<std::string> letters;
    int bubble;
    std::vector<int> path;
  };
  static const std::vector<Step>& steps();

  /// 0 or 1 while the guide runs.
  int step = 0;
  GuideAlert* currentBubble = nullptr;

  void OnStart() override;
  void startStep(int s);
  /// The path of the current step (missing cells skipped).
  std::vector<eng::Node*> path;

 private:
  void onEnd(bool complete);
  void onReach(int k);
  void onMove(eng::Vec2 from, eng::Vec2 to);
  void clearTraced();
};

class ShuffleGuide : public BaseGuideLayer {
 public:
  eng::Node* arrow1 = nullptr;
  eng::Node* arrow2 = nullptr;
  void OnStart() override;
  /// The shuffle button.
  void onShuffle();
  /// The confirm button.
  void onConfirm();
};

class CoinBonusGuide : public BaseGuideLayer {
 public:
  void OnStart() override;
};

class AddBonusGuide : public BaseGuideLayer {
 public:
  eng::Node* arrow = nullptr;
  void OnStart() override;
};

class SkillTwoGuide : public BaseGuideLayer {
 public:
  eng::Node* arrow = nullptr;
  eng::Node* ListBox = nullptr;
  void OnStart() override;
  /// The tip button: clears the guide and shows the second picture lower down.
  void onTip();
};

class SkillThreeGuide : public BaseGuideLayer {
 public:
  eng::Node* arrow = nullptr;
  eng::Node* ListBox = nullptr;
  eng::Node* ListBoxBg = nullptr;
  void OnStart() override;
  void onTip();
};
