/*
 * Runs the six guides. In the letter-linking guide, SelectGuide hands a path of cells and three
 * callbacks to the shared SelectGuideModule; the cells report presses, entries and releases to it,
 * and SelectGuideBox reports the finger's place each frame. The module decides what counts and
 * calls back, whereupon the guide draws its lines, goes to the next step or ends. The other guides
 * open a bubble in OnStart, and four of them show their `view` with its sliding arrows a second
 * later, by a timer that holds the guide only weakly.
 */
#include "tutorials/guides.h"

#include <cmath>

#include "engine/input.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/gdk_center.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_utils.h"

namespace {
// Cells, box and guide meet only through this one module, so it follows a single path at a time
// and a new setPath replaces the one before.
SelectGuideModule& tracing() { return *GDK::ModuleManger.Module<SelectGuideModule>(); }

// Nobody listens to the guides' events yet: a no-argument event with no listener would be an
// error at the send, so it goes out only when someone listens.
void broadcast(const std::string& name) {
  if (gdk_center::Instance().listenerCount(name) > 0) gdk_game_manager::DispachEvent(name);
}

eng::Vec2 xy(eng::Vec3 v) { return {v.x, v.y}; }

// A new line under `parent` looking like the (inactive) line template `proto`.
eng::Node* copyLine(const eng::Node* proto, eng::Node* parent) {
  eng::Node* line = parent->createChild(proto->name());
  line->setSize(proto->rectSize());
  if (auto* src = proto->getComponent<eng::Image>()) {
    auto* img = line->addComponent<eng::Image>(src->sprite());
    img->setColor(src->color());
    // The lines must not take touches away from the cells.
    img->raycastTarget = false;
  }
  return line;
}
}  // namespace

// ---- lines

void drawLine(eng::Node* line, eng::Vec2 p, eng::Vec2 q) {
  if (!line) return;
  eng::Vec2 d = q - p;
  // The line is a box as long as the distance, cut to whole units, turned to the direction and
  // centred between the points. From (0, 0) to (30, 40) it is 50 long, turned by about 53 degrees
  // and centred at (15, 20). Its height stays, as the thickness.
  line->setSize({std::trunc(d.length()), line->rectSize().y});
  line->setLocalRotation(static_cast<float>(std::atan2(d.y, d.x) * 180.0 / 3.14159265358979323846));
  line->setLocalPosition((p.x + q.x) / 2, (p.y + q.y) / 2);
}

// ---- tracing state

void SelectGuideModule::setPath(std::vector<eng::Node*> nodes, std::function<void(bool)> end,
                                std::function<void(int)> reach, std::function<void(eng::Vec2, eng::Vec2)> move) {
  touchMoveNodeList = std::move(nodes);
  onEnd = std::move(end);
  onReach = std::move(reach);
  onMove = std::move(move);
  // A trace still running is dropped without a call to either onEnd. With an empty path touchDown
  // refuses every cell, which is how tracing is switched off.
  isTouch = false;
  touchMoveIndex = -1;
}

void SelectGuideModule::touchDown(eng::Node* cell) {
  // A trace can begin only at the first cell of the path.
  if (touchMoveNodeList.empty() || touchMoveNodeList.front() != cell) return;
  isTouch = true;
  select(cell);
  touchMoveIndex = 0;
}

void SelectGuideModule::touchEnter(eng::Node* cell) {
  if (!isTouch) return;
  // Only the next cell of the path counts. With the path 0, 1, 2 and cell 0 pressed, entering cell
  // 2 is ignored and the trace goes on; entering cell 1 moves the index to 1 and calls onReach(1).
  // Going back over earlier cells changes nothing.
  size_t next = static_cast<size_t>(touchMoveIndex + 1);
  if (next >= touchMoveNodeList.size() || touchMoveNodeList[next] != cell) return;
  ++touchMoveIndex;
  select(cell);
  if (onReach) onReach(touchMoveIndex);
}

void SelectGuideModule::touchUp(eng::Node* cell) {
  if (!isTouch) return;
  // Worked out before the index is reset: three cells are complete at index 2. Where the finger is
  // let go does not matter, only how far the trace came.
  bool complete = static_cast<int>(touchMoveNodeList.size()) == touchMoveIndex + 1;
  isTouch = false;
  touchMoveIndex = -1;
  deselect(cell);
  for (eng::Node* n : touchMoveNodeList) deselect(n);
  // Last: a finished step may start the next path from here.
  if (onEnd) onEnd(complete);
}

void SelectGuideModule::touchMove(eng::Vec2 point) {
  if (!isTouch || touchMoveIndex < 0 || static_cast<size_t>(touchMoveIndex) >= touchMoveNodeList.size()) return;
  // The line runs from the last cell reached to the finger, both in the coordinates of the boxes.
  if (onMove) onMove(xy(touchMoveNodeList[static_cast<size_t>(touchMoveIndex)]->localPosition()), point);
}

void SelectGuideModule::select(eng::Node* cell) {
  if (!cell) return;
  if (eng::Node* img = cell->findChildDirect("Image")) {
    // Stops a shrinking begun by deselect, whose end would switch the highlight off again.
    eng::Tween::killAll(img);
    img->setActive(true);
    img->setLocalScale(0);
    eng::Tween::scale(img, 1.0f, 0.25f);
  }
  if (eng::Node* t = cell->findChildDirect("textStr"))
    if (auto* text = t->getComponent<eng::Text>()) text->setColor({1, 1, 1, 1});
}

void SelectGuideModule::deselect(eng::Node* cell) {
  if (!cell) return;
  if (eng::Node* img = cell->findChildDirect("Image")) {
    eng::Tween::killAll(img);
    img->setLocalScale(1);
    // The cell may be destroyed within the quarter second the shrinking takes, so its end holds
    // the highlight only weakly.
    eng::NodeRef ref = img->weak();
    eng::Tween::scale(img, 0.0f, 0.25f).onComplete([ref] {
      if (eng::Node* n = eng::lock(ref)) n->setActive(false);
    });
  }
  if (eng::Node* t = cell->findChildDirect("textStr"))
    if (auto* text = t->getComponent<eng::Text>()) text->setColor({0, 0, 0, 1});
}

// ---- the cell and the line box

void SelectGuideItem::awake() {
  if (eng::Node* t = node()->findChildDirect("textStr"))
    if (auto* text = t->getComponent<eng::Text>()) letter = text->text();
}
void SelectGuideItem::onPointerDown(eng::PointerEventData&) { tracing().touchDown(node()); }
void SelectGuideItem::onPointerEnter(eng::PointerEventData&) { tracing().touchEnter(node()); }
void SelectGuideItem::onPointerUp(eng::PointerEventData&) { tracing().touchUp(node()); }

void SelectGuideBox::update() {
  auto& t = tracing();
  if (!t.isTouch || !eng::Input::pointerHeld()) return;
  // The finger in the box's own coordinates, where the cells and the lines are.
  t.touchMove(node()->worldToLocal(eng::Input::pointer()));
}

// ---- the letter-linking guide

const std::vector<SelectGuide::Step>& SelectGuide::steps() {
  // Each step holds the letters to send when it is done, the number of its bubble and the path as
  // indices into itemList. With the cells in the order C, A, T, the path 1, 0, 2 spells A, C, T;
  // letters and path have to agree.
  static const std::vector<Step> s = {{{"C", "A", "T"}, 1, {0, 1, 2}}, {{"A", "C", "T"}, 2, {1, 0, 2}}};
  return s;
}

void SelectGuide::OnStart() {
  for (eng::Node* cell : itemList)
    if (cell && !cell->getComponent<SelectGuideItem>()) cell->addComponent<SelectGuideItem>();
  if (LineBox && !LineBox->getComponent<SelectGuideBox>()) LineBox->addComponent<SelectGuideBox>();
  startStep(0);
}

void SelectGuide::startStep(int s) {
  step = s;
  const Step& st = steps()[static_cast<size_t>(s)];
  currentBubble = bubble(st.bubble);
  // Indices without a cell are left out, so the module only ever gets real nodes.
  path.clear();
  for (int i : st.path)
    if (i >= 0 && static_cast<size_t>(i) < itemList.size() && itemList[static_cast<size_t>(i)])
      path.push_back(itemList[static_cast<size_t>(i)]);
  // The callbacks hold this guide by plain pointer. After the last step onEnd replaces them by
  // empty ones before the guide is destroyed.
  tracing().setPath(
      path, [this](bool c) { onEnd(c); }, [this](int k) { onReach(k); },
      [this](eng::Vec2 a, eng::Vec2 b) { onMove(a, b); });
  // Hint lines between consecutive cells.
  if (LineBgBox && LineBgBoxItem) {
    gdk_utils::removeAllChildren(LineBgBox);
    for (size_t i = 1; i < path.size(); ++i) {
      eng::Vec2 p = xy(path[i - 1]->localPosition()), q = xy(path[i]->localPosition());
      // Two cells in the same place give a line no length and no direction, so none is drawn.
      if (p.x == q.x && p.y == q.y) continue;
      eng::Node* line = copyLine(LineBgBoxItem, LineBgBox);
      drawLine(line, p, q);
    }
  }
  // The finger walks the path for ever.
  if (pathItem && !path.empty()) {
    eng::Tween::killAll(pathItem);
    pathItem->setLocalPosition(path.front()->localPosition());
    std::vector<eng::Vec3> pts;
    for (eng::Node* n : path) pts.push_back(n->localPosition());
    // One pass takes two seconds. In the second step the finger goes from x = 0 to -190 and then
    // across to 190.
    eng::Tween::path(pathItem, pts, 2.0f).loops(-1);
  }
}

// Removes only what the player has drawn; the hint lines in LineBgBox stay for another try.
void SelectGuide::clearTraced() {
  if (moveLineItem) moveLineItem->setActive(false);
  if (LineBox) gdk_utils::removeAllChildren(LineBox);
}

void SelectGuide::onEnd(bool complete) {
  clearTraced();
  // After a broken trace the module still has the same path, so the player can start again from
  // the first cell.
  if (!complete) return;
  if (currentBubble) currentBubble->node()->destroy();
  currentBubble = nullptr;
  // Sent before startStep changes `step`, so the event carries the letters of the step just
  // finished.
  gdk_game_manager::DispachEvent(EventID::OPEN_TRUE_ANSWER, steps()[static_cast<size_t>(step)].letters, false);
  if (step == 0) {
    startStep(1);
  } else {
    // Switches tracing off for the tenth of a second the guide still lives.
    tracing().setPath({}, nullptr, nullptr, nullptr);
    destroyAfter(0.1f);
  }
}

void SelectGuide::onReach(int k) {
  if (!LineBox || !LineBoxItem) return;
  gdk_utils::removeAllChildren(LineBox);
  for (int i = 1; i <= k && static_cast<size_t>(i) < path.size(); ++i) {
    eng::Node* line = copyLine(LineBoxItem, LineBox);
    drawLine(line, xy(path[static_cast<size_t>(i - 1)]->localPosition()),
             xy(path[static_cast<size_t>(i)]->localPosition()));
  }
}

void SelectGuide::onMove(eng::Vec2 from, eng::Vec2 to) {
  if (!moveLineItem) return;
  moveLineItem->setActive(true);
  drawLine(moveLineItem, from, to);
}

// ---- the arrow guides

void ShuffleGuide::OnStart() {
  bubble(3, [this] { destroyAfter(0.1f); });
  // For the first second only the bubble is seen; the timer then shows the button and the arrows.
  if (view) view->setActive(false);
  gdk_runTime::setTimeOut(
      [ref = node()->weak()] {
        eng::Node* n = eng::lock(ref);
        if (!n) return;
        auto* g = n->getComponent<ShuffleGuide>();
        if (g->view) g->view->setActive(true);
        // The arrows slide away from the button and back, between -130 and -180 and between 130
        // and 180.
        slide(g->arrow1, -50);
        slide(g->arrow2, 50);
      },
      1.0f);
}

// A press sends the event and plays the sound but leaves the guide open; the button of the bubble
// closes it.
void ShuffleGuide::onShuffle() {
  broadcast(EventID::RANDOM_HIDE_SELECT_LIST);
  gdk_game_manager::PlaySound(AudioID::skill_0);
}

void ShuffleGuide::onConfirm() {
  destroyAfter(0.1f);
  gdk_game_manager::PlaySound(AudioID::click);
}

void CoinBonusGuide::OnStart() {
  bubble(4, [this] { destroyAfter(0.1f); });
}

void AddBonusGuide::OnStart() {
  bubble(5, [this] {
    // The destruction is delayed, so the guide still exists while `callback` runs.
    destroyAfter(0.1f);
    if (callback) callback();
  });
  if (view) view->setActive(false);
  gdk_runTime::setTimeOut(
      [ref = node()->weak()] {
        eng::Node* n = eng::lock(ref);
        if (!n) return;
        auto* g = n->getComponent<AddBonusGuide>();
        if (g->view) g->view->setActive(true);
        // Slides towards the button, from 130 to 80 and back.
        slide(g->arrow, -50);
      },
      1.0f);
}

void SkillTwoGuide::OnStart() {
  // This bubble has no button; the guide moves on when the middle tool is pressed, which calls
  // onTip.
  bubble(6);
  if (view) view->setActive(false);
  gdk_runTime::setTimeOut(
      [ref = node()->weak()] {
        eng::Node* n = eng::lock(ref);
        if (!n) return;
        auto* g = n->getComponent<SkillTwoGuide>();
        if (g->view) g->view->setActive(true);
        slide(g->arrow, -50);
      },
      1.0f);
}

void SkillTwoGuide::onTip() {
  gdk_game_manager::PlaySound(AudioID::click);
  // `box` is emptied before the next bubble is made, since bubble() puts the new one in there too.
  gdk_utils::removeAllChildren(box);
  gdk_utils::removeAllChildren(view);
  // The arrow was a child of `view` and went with it, so the pointer must not be kept.
  arrow = nullptr;
  GuideAlert* a = bubble(7);
  // Lowers the bubble to where the tool row was, near the bottom of the screen.
  a->node()->setLocalPosition(0, -300);
}

void SkillThreeGuide::OnStart() {
  bubble(8);
  if (view) view->setActive(false);
  // The timer brings back only `view`; the background of the tool row stays hidden until onTip.
  if (ListBoxBg) ListBoxBg->setActive(false);
  gdk_runTime::setTimeOut(
      [ref = node()->weak()] {
        eng::Node* n = eng::lock(ref);
        if (!n) return;
        auto* g = n->getComponent<SkillThreeGuide>();
        if (g->view) g->view->setActive(true);
        slide(g->arrow, 50);
      },
      1.0f);
}

void SkillThreeGuide::onTip() {
  // The background hangs on the guide's root, so it stays on screen when `view` is emptied below.
  if (ListBoxBg) ListBoxBg->setActive(true);
  gdk_game_manager::PlaySound(AudioID::click);
  gdk_utils::removeAllChildren(box);
  gdk_utils::removeAllChildren(view);
  arrow = nullptr;
  bubble(9);
}
