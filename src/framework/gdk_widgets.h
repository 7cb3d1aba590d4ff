#pragma once
// Components templates carry to get the framework's standard widget behaviour.
//
//   gdk_button          grows to 1.2 while pressed; obeys "GDK_BUTTON_ENABLED"
//   gdk_toggle          a two-state switch showing its "on" / "off" children
//   gdk_onShow          pops its node in from scale 0
//   gdk_pageView        a horizontal scroll view that snaps to pages
//   gdk_pageView_mask   the page dots of a page view
//   gdk_scrollView...   scroll-list parts that clear their sample content
//   gdk_mainCamera      the letterbox that keeps the 720 x 1280 design aspect
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/gdk_behaviour.h"

/// A button that grows to 1.2 while the pointer holds it and shrinks back when released.
/// Every framework button alive follows gdk_game_manager::setButtonEnabled: disabled, its
/// engine Button (on the same node) ignores clicks. Buttons made later start enabled.
class gdk_button : public gdk_base_UI, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  /// Logs "gdk_button setButtonEnabled True|False <node name>" and switches the engine
  /// button on the node on or off.
  void setButtonEnabled(bool isEnabled);

  void OnLoad() override;
  void UnLoad() override;
  void onPointerDown(eng::PointerEventData&) override;
  void onPointerUp(eng::PointerEventData&) override;

 private:
  eng::Tween scaleTween_;
};

/// Drives the engine Toggle on its node: reports each new state to OnToggleChanged, then
/// shows the descendant "on" while the state is false and "off" while it is true.
class gdk_toggle : public gdk_v_component {
 public:
  std::function<void(bool)> OnToggleChanged;
  /// Shows `isOn` without user input (the engine toggle takes it silently; the callback and
  /// the children follow as for a click).
  void onData(bool isOn);

  void OnLoad() override;
  void UnLoad() override;

 private:
  void changed(bool isOn);
  int listener_ = 0;
};

/// Pops its node in: scale 0 to 1 over 0.25 s when created.
class gdk_onShow : public gdk_base_UI {
 public:
  void OnLoad() override;
};

/// Snaps a horizontal ScrollView (on the same node) to pages. Page positions are normalised
/// scroll positions: with w the view's width and W the content's, page i of n sits at
/// w * i / (W - w), the first at 0 and the last at 1.
class gdk_pageView : public eng::Component, public eng::BeginDragHandler, public eng::EndDragHandler {
 public:
  eng::ScrollView* rect = nullptr;
  std::vector<float> posList;
  int currentPageIndex = -1;
  std::function<void(int)> OnPageChanged;
  float targethorizontal = 0;
  bool isDrag = false;
  bool stopMove = true;
  /// How fast the glide to a page goes: it lasts 1 / smooting seconds.
  float smooting = 4;
  /// How much the drag's own movement throws the view on at release (0 = where it was let go).
  float sensitivity = 0;
  float startTime = 0;
  float startDragHorizontal = 0;
  int childCount = 0;

  /// Jumps to page `index`; an unknown page logs "页码不存在" and changes nothing.
  void pageTo(int index);
  /// Recomputes posList from the view's and the content's widths.
  void updatePages();
  /// The index in `pages` nearest to `p`; on a tie the lower one. -1 for an empty list.
  static int nearestPage(const std::vector<float>& pages, float p);

  void awake() override;
  void update() override;
  void onBeginDrag(eng::PointerEventData&) override;
  void onEndDrag(eng::PointerEventData&) override;

 private:
  void setCurrent(int index);
  int contentChildren() const;
};

/// The page dots under a page view: `count` copies of the template `togglePrefab` under the
/// toggle group, dot 0 on at the start and the current page's dot on after each change.
class gdk_pageView_mask : public eng::Component {
 public:
  eng::ToggleGroup* toggleGroup = nullptr;
  /// Resource path of the template of one dot (it carries an engine Toggle).
  std::string togglePrefab;
  gdk_pageView* pageView = nullptr;
  int count = 1;
  std::vector<eng::Toggle*> toggleList;

  void start() override;

 private:
  void pageChanged(int index);
};

/// Scroll-list parts: when created each destroys the sample children the template shows.
class gdk_scrollView : public eng::Component {
 public:
  void awake() override;
};
class gdk_scrollView_viewport : public eng::Component {
 public:
  void awake() override;
};
/// The list itself: also stacks its items with no spacing and grows to fit their height.
class gdk_scrollView_content : public eng::Component {
 public:
  void awake() override;
};

/// Keeps the design aspect on any screen. The window build already shows the 720 x 1280
/// design space letterboxed on black, which is the viewport computed here.
class gdk_mainCamera : public eng::Component {
 public:
  /// The part of a screen of `screenW` x `screenH` pixels the design space covers, in
  /// normalised screen units (x, y, width, height); the whole screen at the exact aspect.
  static eng::Rect viewportFor(float screenW, float screenH);
};

struct Vector2Model {
  int x = 0;
  int y = 0;
};
