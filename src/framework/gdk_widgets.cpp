/*
 * Gives template nodes their widget behaviour: press feedback, toggle looks, a pop-in, page
 * snapping with dots, list set-up and the letterbox sum. The button and the toggle register
 * callbacks in OnLoad that refer to the component itself, so UnLoad has to take them off again. In
 * the page view, releasing a drag picks a target from posList, update() glides there over several
 * frames, and setCurrent reports the new page, which the mask turns into a lit dot.
 */
#include "framework/gdk_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "framework/gdk_center.h"
#include "framework/gdk_utils.h"

// ---------------------------------------------------------------- gdk_button

void gdk_button::OnLoad() {
  gdk_center::Instance().AddEventListener(gdk_center_facade::GDK_BUTTON_ENABLED, this, &gdk_button::setButtonEnabled);
  // The grow tween is this button's feedback; the engine button's own press scale would fight it.
  if (auto* b = node()->getComponent<eng::Button>()) b->pressedScale = 1;
}

void gdk_button::UnLoad() {
  gdk_center::Instance().RemoveEventListener(gdk_center_facade::GDK_BUTTON_ENABLED, this,
                                             &gdk_button::setButtonEnabled);
}

void gdk_button::setButtonEnabled(bool isEnabled) {
  eng::Log::info(std::string("gdk_button setButtonEnabled ") + (isEnabled ? "True" : "False") + " " + node()->name());
  if (auto* b = node()->getComponent<eng::Button>()) b->setEnabled(isEnabled);
}

void gdk_button::onPointerDown(eng::PointerEventData&) {
  // A quick tap releases before the grow tween ends; killing it first keeps two tweens from
  // writing the scale at once.
  scaleTween_.kill();
  scaleTween_ = eng::Tween::scale(node(), 1.2f, 0.2f);
}

void gdk_button::onPointerUp(eng::PointerEventData&) {
  scaleTween_.kill();
  scaleTween_ = eng::Tween::scale(node(), 1.0f, 0.2f);
}

// ---------------------------------------------------------------- gdk_toggle

void gdk_toggle::OnLoad() {
  auto* t = node()->getComponent<eng::Toggle>();
  if (!t) return;
  // No transition: the "on" and "off" children are the whole look.
  t->pressedTint = t->disabledTint = eng::Color(1, 1, 1, 1);
  t->pressedScale = 1;
  // The lambda captures this, so the id is kept for UnLoad to remove it before the component goes.
  listener_ = t->onValueChanged.add([this](bool on) { changed(on); });
}

void gdk_toggle::UnLoad() {
  if (auto* t = node()->getComponent<eng::Toggle>()) t->onValueChanged.remove(listener_);
}

void gdk_toggle::onData(bool isOn) {
  // Set silently because changed() is called directly below; a notifying set would run it twice
  // for one change.
  if (auto* t = node()->getComponent<eng::Toggle>()) t->setIsOnWithoutNotify(isOn);
  changed(isOn);
}

void gdk_toggle::changed(bool isOn) {
  if (OnToggleChanged) OnToggleChanged(isOn);
  if (eng::Node* on = gdk_utils::FindChild(node(), "on")) on->setActive(!isOn);
  if (eng::Node* off = gdk_utils::FindChild(node(), "off")) off->setActive(isOn);
}

// ---------------------------------------------------------------- gdk_onShow

void gdk_onShow::OnLoad() {
  // Zero is set at once, before the tween starts, so the node does not begin at its full size.
  node()->setLocalScale(0);
  eng::Tween::scale(node(), 1.0f, 0.25f);
}

// ---------------------------------------------------------------- gdk_pageView

void gdk_pageView::awake() {
  if (!rect) rect = node()->getComponent<eng::ScrollView>();
  updatePages();
}

int gdk_pageView::contentChildren() const {
  return rect && rect->content ? static_cast<int>(rect->content->childCount()) : 0;
}

// Positions are fractions of the scrollable distance W - w, not of the content width. With w =
// 100, W = 400 and 4 children the list becomes 0, 0.333, 0.667, 1; the two ends are pushed as
// constants, so only the inner pages are computed.
void gdk_pageView::updatePages() {
  posList.clear();
  int n = contentChildren();
  childCount = n;
  float w = node()->rectSize().x;
  float W = rect && rect->content ? rect->content->rectSize().x : w;
  posList.push_back(0);
  // A content no wider than the view cannot scroll: its inner pages stay at the start.
  for (int i = 1; i <= n - 2; ++i) posList.push_back(W > w ? w * i / (W - w) : 0);
  posList.push_back(1);
}

int gdk_pageView::nearestPage(const std::vector<float>& pages, float p) {
  int best = -1;
  float bestDist = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    float d = std::fabs(pages[i] - p);
    if (best < 0 || d < bestDist) {
      best = static_cast<int>(i);
      bestDist = d;
    }
  }
  return best;
}

void gdk_pageView::update() {
  // Only a changed child count triggers the recalculation; after a change of width alone,
  // updatePages() has to be called by hand.
  if (contentChildren() != childCount) updatePages();
  if (isDrag || stopMove || !rect) return;
  startTime += eng::Time::deltaTime();
  float t = std::min(1.f, startTime * smooting);
  float cur = rect->horizontalNormalizedPosition();
  rect->stopMovement();  // the glide replaces the scroll view's own inertia
  // cur is read afresh each frame, so t is the share of the remaining distance, not of the whole
  // way, and the glide eases out. At t = 1 it lands exactly on the target; with smooting 4 that is
  // after 0.25 s.
  rect->setHorizontalNormalizedPosition(cur + (targethorizontal - cur) * t);
  if (t >= 1) stopMove = true;
}

void gdk_pageView::onBeginDrag(eng::PointerEventData&) {
  isDrag = true;
  if (rect) startDragHorizontal = rect->horizontalNormalizedPosition();
}

void gdk_pageView::onEndDrag(eng::PointerEventData&) {
  float cur = rect ? rect->horizontalNormalizedPosition() : 0;
  // Projects the drag onwards before choosing a page: from 0.2 to 0.3 with sensitivity 0.5 gives
  // 0.35, which among 0, 0.333, 0.667, 1 picks page 1. The clamp keeps a hard throw within the
  // first and last page.
  float p = std::clamp(cur + (cur - startDragHorizontal) * sensitivity, 0.f, 1.f);
  int index = nearestPage(posList, p);
  if (index >= 0) {
    setCurrent(index);
    targethorizontal = posList[static_cast<size_t>(index)];
  }
  isDrag = false;
  // The clock restarts with each release, otherwise t would begin near 1 and the view would jump
  // instead of gliding.
  startTime = 0;
  stopMove = false;
}

void gdk_pageView::pageTo(int index) {
  if (index < 0 || index >= static_cast<int>(posList.size())) {
    eng::Log::warning("页码不存在");
    return;
  }
  targethorizontal = posList[static_cast<size_t>(index)];
  // Ends a glide still under way, which update() would otherwise carry on after the jump.
  stopMove = true;
  if (rect) {
    rect->stopMovement();
    rect->setHorizontalNormalizedPosition(targethorizontal);
  }
  setCurrent(index);
}

void gdk_pageView::setCurrent(int index) {
  // Snapping back to the same page is not reported. The index starts at -1, so the first page
  // chosen is reported even when it is page 0.
  if (index == currentPageIndex) return;
  currentPageIndex = index;
  if (OnPageChanged) OnPageChanged(index);
}

// ---------------------------------------------------------------- gdk_pageView_mask

void gdk_pageView_mask::start() {
  toggleList.clear();
  if (toggleGroup && !togglePrefab.empty()) {
    for (int i = 0; i < count; ++i) {
      eng::NodePtr dot = eng::World::get().instantiate(togglePrefab);
      dot->setActive(true);
      toggleGroup->node()->addChild(dot, false);
      dot->setLocalScale(1);
      dot->setLocalPosition(eng::Vec3{0, 0, 0});
      if (auto* t = dot->getComponent<eng::Toggle>()) {
        t->setGroup(toggleGroup);
        toggleList.push_back(t);
      }
    }
  }
  // OnPageChanged is a single slot, so this replaces a handler set on the page view earlier.
  if (pageView) pageView->OnPageChanged = [this](int index) { pageChanged(index); };
  // Lights the first dot directly, without waiting for the view to report a page.
  pageChanged(0);
}

void gdk_pageView_mask::pageChanged(int index) {
  if (index >= 0 && index < static_cast<int>(toggleList.size())) toggleList[static_cast<size_t>(index)]->setIsOn(true);
}

// ---------------------------------------------------------------- scroll-list parts

void gdk_scrollView::awake() { node()->destroyChildren(); }
void gdk_scrollView_viewport::awake() { node()->destroyChildren(); }

void gdk_scrollView_content::awake() {
  node()->destroyChildren();
  auto* group = node()->getComponent<eng::VerticalLayoutGroup>();
  if (!group) group = node()->addComponent<eng::VerticalLayoutGroup>();
  group->spacing = 0;
  auto* fit = node()->getComponent<eng::ContentSizeFitter>();
  if (!fit) fit = node()->addComponent<eng::ContentSizeFitter>();
  fit->horizontalFit = eng::ContentSizeFitter::Fit::Unconstrained;
  // The height follows the stacked items while the width stays as the template set it.
  fit->verticalFit = eng::ContentSizeFitter::Fit::PreferredSize;
}

// ---------------------------------------------------------------- gdk_mainCamera

eng::Rect gdk_mainCamera::viewportFor(float screenW, float screenH) {
  eng::Rect full{0, 0, 1, 1};
  if (screenW <= 0 || screenH <= 0) return full;
  // t is the screen's height over the height the design needs at that width. 1920 x 1080 gives 405
  // / 1280 = 0.316, so the view is 0.316 wide and starts at x = 0.342. 720 x 1600 gives 1.25, so
  // it is 0.8 high and starts at y = 0.1.
  float t = (screenH * 720 / screenW) / 1280;
  if (t < 1) return {(1 - t) / 2, 0, t, 1};  // wider than the design: bars left and right
  if (t > 1) {
    float h = 1 / t;  // taller: bars above and below
    return {0, (1 - h) / 2, 1, h};
  }
  return full;
}
