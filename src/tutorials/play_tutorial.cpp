/*
 * Drives the play tutorial from game events. Each event updates a few flags about the current
 * volley and the stored list of seen ids, then refresh() works out the step afresh from both and
 * creates, updates or hides the hint. Cards are simpler: startLevel() opens one if its id is
 * unseen, and aiming, shooting or a button closes it. Both views are held through weak references
 * that are locked before each use, so a view that has gone reads as null.
 */
#include "tutorials/play_tutorial.h"

#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_layers.h"
#include "framework/template_kit.h"
#include "gameplay/gp_sound.h"

namespace {

/// Stands `arrow` (drawn pointing down) just above `target`, bobbing towards it.
void pointAt(eng::Node* arrow, eng::Node* target) {
  if (!arrow) return;
  arrow->setActive(target != nullptr);
  if (!target) return;
  // Centres the arrow over the target's top edge. With a target at x 100, y 20, 80 wide and 60
  // high, and an arrow 50 high, the gap is 31 and the arrow goes to (140, 111).
  const eng::Rect r = target->worldRect();
  const float gap = arrow->rectSize().y / 2 + 6;
  arrow->setWorldPosition(r.x + r.w / 2, r.y + r.h + gap);
  // The bob runs between local positions, so this is read only after the world position has been
  // set.
  const eng::Vec3 at = arrow->localPosition();
  BaseGuideLayer::arrowMove(arrow, {at.x, at.y - 14, at.z}, at);
}

/// A panel, a setting view or an alert is open: the tutorial steps aside.
bool viewOpen() {
  return gdk_panelLayer::Instance().childCount > 0 || gdk_settingLayer::Instance().childCount > 0 ||
         gdk_alertLayer::Instance().childCount > 0;
}

}  // namespace

// ---- PlayGuide

void PlayGuide::showStep(lessons::Step step, eng::Node* target) {
  if (tip) i18n::bind(tip, lessons::stepWords(step));
  const bool drag = step == lessons::Step::Aim || step == lessons::Step::Fire;
  if (finger) {
    finger->setActive(drag);
    // Stops the drag of an earlier step first; otherwise it would go on moving the finger away
    // from the position set below.
    eng::Tween::killAll(finger);
    // The finger presses above the launch point and drags up to the left, as a player aims.
    finger->setLocalPosition(40, -300);
    // Only Aim plays the drag; at Fire the finger rests at the press point.
    if (step == lessons::Step::Aim) arrowMove(finger, {-90, -170, 0}, {40, -300, 0});
  }
  pointAt(arrow, drag ? nullptr : target);
}

// ---- LessonCard

void LessonCard::fill(const lessons::Card& c, eng::Node* target) {
  if (picture) kit::showSprite(picture, eng::Resources::trySprite(c.picture), {1, 1, 1, 1});
  if (title) i18n::bind(title, c.title());
  if (text) i18n::bind(text, c.text());
  pointAt(arrow, target);
}

// ---- PlayTutorial

void PlayTutorial::OnLoad() {
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int level) { startLevel(level); });
  events_.on<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, [this](eng::Vec2) {
    if (card()) closeCard(true);
    // Aim events come repeatedly during a drag, so the seen check keeps the store and the hint
    // from being worked on each time.
    if (level_ == 1 && !flying_ && !lessons::seen(lessons::stepId(lessons::Step::Aim))) {
      lessons::markSeen(lessons::stepId(lessons::Step::Aim));
      refresh();
    }
  });
  events_.on<eng::Vec2>(gp::ev::GAME_BALL_FORCE, [this](eng::Vec2) {
    if (card()) closeCard(true);
    if (level_ != 1) return;
    // A shot proves the aiming too, so both steps are recorded even if no aim event came first. An
    // id that is already there is not added twice.
    lessons::markSeen(lessons::stepId(lessons::Step::Aim));
    lessons::markSeen(lessons::stepId(lessons::Step::Fire));
    flying_ = true;
    refresh();
  });
  events_.on(gp::ev::GAME_ALLBALL_BACK, [this] {
    if (level_ != 1 || !flying_) return;
    // flying_ stays true, since the volley ends only with GAME_SHOOP_START; until then the
    // speed-up step can still follow.
    lessons::markSeen(lessons::stepId(lessons::Step::Recall));
    refresh();
  });
  events_.on<int>(gp::ev::GAME_QUICKBG, [this](int v) {
    if (level_ != 1) return;
    fast_ = v == 1;
    refresh();
  });
  events_.on(gp::ev::GAME_SHOOP_START, [this] {
    if (level_ != 1 || !flying_) return;
    // The volley is over: what it showed has been seen.
    if (recallShown_) lessons::markSeen(lessons::stepId(lessons::Step::Recall));
    if (speedShown_) lessons::markSeen(lessons::stepId(lessons::Step::SpeedUp));
    // Cleared before refresh(), which picks the step from these flags.
    flying_ = fast_ = recallShown_ = speedShown_ = false;
    refresh();
  });
}

// The callbacks capture this, so they must not outlive the component.
void PlayTutorial::UnLoad() { events_.clear(); }

void PlayTutorial::OnUpdate() {
  const bool hide = viewOpen();
  if (eng::Node* c = eng::lock(card_)) c->setActive(!hide);
  // The hint also needs a current step; without that test a hint hidden by refresh() would
  // reappear on the next update.
  if (eng::Node* g = eng::lock(guide_)) g->setActive(!hide && currentStep() >= 0);
}

void PlayTutorial::startLevel(int level) {
  level_ = level;
  flying_ = fast_ = recallShown_ = speedShown_ = false;
  // Passes false because level_ already names the new level: true would record that level's card
  // instead of the one being closed.
  closeCard(false);
  closeGuide();
  if (!lessons::enabled()) return;
  if (level == 1) {
    refresh();
    return;
  }
  const lessons::Card* c = lessons::cardFor(level);
  if (!c || lessons::seen(lessons::cardId(level))) return;
  eng::Node* n = gdk_game_manager::showGuide(LessonCard::kPath);
  card_ = n->weak();
  eng::Node* target = nullptr;
  // Tool 5, for example, is looked up as "Tool5". For a cell's card, or without a menu, the target
  // stays null and the arrow is hidden.
  if (c->tool && menu) target = menu->findChildDirect("Tool" + std::to_string(c->tool));
  auto* lc = n->getComponent<LessonCard>();
  lc->fill(*c, target);
  if (lc->okBtn)
    if (auto* b = lc->okBtn->getComponent<eng::Button>()) b->onClick.add([this] { onCardOk(); });
  if (lc->skipBtn)
    if (auto* b = lc->skipBtn->getComponent<eng::Button>()) b->onClick.add([this] { onSkip(); });
}

// Before the shot Aim comes ahead of Fire; in flight SpeedUp comes ahead of Recall, but only while
// the game runs fast. On a fresh save the first shot gives Recall, a GAME_QUICKBG of 1 switches to
// SpeedUp, and any other value brings Recall back.
int PlayTutorial::currentStep() const {
  using lessons::Step;
  if (level_ != 1 || !lessons::enabled()) return -1;
  auto open = [](Step s) { return !lessons::seen(lessons::stepId(s)); };
  if (!flying_) {
    if (open(Step::Aim)) return int(Step::Aim);
    if (open(Step::Fire)) return int(Step::Fire);
    return -1;
  }
  if (fast_ && open(Step::SpeedUp)) return int(Step::SpeedUp);
  if (open(Step::Recall)) return int(Step::Recall);
  return -1;
}

void PlayTutorial::refresh() {
  const int step = currentStep();
  if (step < 0) {
    // Nothing to show now; once every step is seen the hint goes for good.
    bool left = false;
    for (auto s : {lessons::Step::Aim, lessons::Step::Fire, lessons::Step::Recall, lessons::Step::SpeedUp})
      left = left || !lessons::seen(lessons::stepId(s));
    if (!left) closeGuide();
    if (eng::Node* g = eng::lock(guide_)) g->setActive(false);
    return;
  }
  eng::Node* g = eng::lock(guide_);
  // Created on first need and then reused, so the skip button gets its callback once per view.
  if (!g) {
    g = gdk_game_manager::showGuide(PlayGuide::kPath);
    guide_ = g->weak();
    if (auto* pg = g->getComponent<PlayGuide>(); pg && pg->skipBtn)
      if (auto* b = pg->skipBtn->getComponent<eng::Button>()) b->onClick.add([this] { onSkip(); });
  }
  g->setActive(!viewOpen());
  const auto s = lessons::Step(step);
  // Being shown is only noted here. The step is stored as seen when the volley ends, so its hint
  // stays up until then.
  if (s == lessons::Step::Recall) recallShown_ = true;
  if (s == lessons::Step::SpeedUp) speedShown_ = true;
  eng::Node* target = s == lessons::Step::Recall ? recallButton : s == lessons::Step::SpeedUp ? speedUp : nullptr;
  if (auto* pg = g->getComponent<PlayGuide>()) pg->showStep(s, target);
}

PlayGuide* PlayTutorial::guide() const {
  eng::Node* g = eng::lock(guide_);
  return g ? g->getComponent<PlayGuide>() : nullptr;
}

LessonCard* PlayTutorial::card() const {
  eng::Node* c = eng::lock(card_);
  return c ? c->getComponent<LessonCard>() : nullptr;
}

void PlayTutorial::onSkip() {
  gp::playSound(AudioID::click);
  lessons::skipAll();
  // skipAll() has already recorded the card's id, so closing need not do it again.
  closeCard(false);
  closeGuide();
}

void PlayTutorial::onCardOk() {
  gp::playSound(AudioID::click);
  closeCard(true);
}

// Must run while level_ is still the card's level, as the recorded id is made from it. With no
// card open nothing is recorded.
void PlayTutorial::closeCard(bool seen) {
  eng::Node* c = eng::lock(card_);
  card_ = {};
  if (!c) return;
  if (seen) lessons::markSeen(lessons::cardId(level_));
  gdk_game_manager::hideGuide(c);
}

// Leaves the seen list alone, so a later refresh() builds a new hint if a step is still open.
void PlayTutorial::closeGuide() {
  eng::Node* g = eng::lock(guide_);
  guide_ = {};
  if (g) gdk_game_manager::hideGuide(g);
}
