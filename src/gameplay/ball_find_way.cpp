/*
 * Follows one volley on the floor from GAME_BALL_FORCE until its last ball is counted. A ball
 * touching the floor goes through arrive(): it either sets the new muzzle or glides to it, and
 * both paths end in SLEEP and OnCount(). Meanwhile OnUpdate() feeds the time since the last brick
 * wear to the turn clock, which may raise the game speed or send the recall. The ball's state
 * decides whether an arrival still counts, so each change of state has to come before the count it
 * belongs to.
 */
#include "gameplay/ball_find_way.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "gameplay/balls.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_sound.h"
#include "gameplay/turn_clock.h"

void BallFindWay::OnLoad() {
  events_.on<eng::Vec2>(gp::ev::GAME_BALL_FORCE, [this](eng::Vec2) {
    addNum = 0;
    bFast = false;
    inFlight_ = true;
    gp::module<BallFindWayModule>().volleyInFlight = true;
    quiet_ = flight_ = longestQuiet_ = 0;
    // Takes the present count as the baseline, so wear from before this shot does not pass for a
    // fresh hit.
    wearSeen_ = turns::wearCount();
  });
  // A level started again mid-volley: the balls of the cancelled volley count for nothing.
  events_.on<int>(gp::ev::GAME_CREATE_BALL, [this](int) {
    addNum = 0;
    inFlight_ = false;
    gp::module<BallFindWayModule>().volleyInFlight = false;
    if (bFast) {
      bFast = false;
      eng::Time::setTimeScale(1);
      gp::send<int>(gp::ev::GAME_QUICKBG, 2);
    }
  });
}

void BallFindWay::UnLoad() { events_.clear(); }

// Only ever raises the speed: a request for 2 while the game runs at 3 is dropped. bFast makes the
// GAME_QUICKBG 1 message go out once, however many steps follow.
void BallFindWay::speedUp(float scale) {
  if (scale <= eng::Time::timeScale()) return;
  eng::Time::setTimeScale(scale);
  if (!bFast) {
    bFast = true;
    gp::send<int>(gp::ev::GAME_QUICKBG, 1);
  }
}

void BallFindWay::OnUpdate() {
  if (!inFlight_) return;
  if (const long w = turns::wearCount(); w != wearSeen_) {
    wearSeen_ = w;
    quiet_ = 0;
  }
  quiet_ += eng::Time::deltaTime();
  flight_ += eng::Time::deltaTime();
  longestQuiet_ = std::max(longestQuiet_, quiet_);
  speedUp(turns::speedFor(quiet_));
  if (quiet_ >= turns::kRecallAfter) {
    eng::Log::info("no brick worn down for " + std::to_string(int(turns::kRecallAfter)) +
                   " s: the balls are called home");
    // Restarting the count spaces out repeated recalls; otherwise one would go out in every frame
    // until the last ball is home.
    quiet_ = 0;
    gp::send(gp::ev::GAME_ALLBALL_BACK);
  }
}

void BallFindWay::OnStart() {
  addNum = 0;
  gp::module<BallFindWayModule>().SetWordShootPos(node()->worldPosition().xy());
}

void BallFindWay::onTriggerEnter(eng::Collider* other) {
  if (!other || !other->node() || other->node()->tag() != "Ball") return;
  if (auto* b = other->node()->getComponent<BallMove>()) arrive(b, false);
}

// Catches a ball switched to BACK while it already overlaps the floor, for which no new enter
// event comes.
void BallFindWay::onTriggerStay(eng::Collider* other) {
  if (!other || !other->node() || other->node()->tag() != "Ball") return;
  auto* b = other->node()->getComponent<BallMove>();
  if (b && b->state == BallState::BACK) arrive(b, true);
}

void BallFindWay::arrive(BallMove* ball, bool stay) {
  // OnAllBallBack() turns recalled balls into triggers; this makes them solid again, even if the
  // checks below ignore the arrival.
  if (auto* c = ball->collider(); c && c->isTrigger()) c->setTrigger(false);
  if (stay ? ball->state != BallState::BACK : ball->state == BallState::Ready) return;
  // A ball already counted in this turn (gliding or asleep at the muzzle) can meet the floor
  // again when its collider changes kind; it must not be counted twice.
  if (ball->state == BallState::Bore || ball->state == BallState::SLEEP) return;
  auto* rb = ball->body();
  if (rb) rb->setVelocity({0, 0});
  auto& way = gp::module<BallFindWayModule>();
  if (way.IsShoot()) {
    glide(ball);
    return;
  }
  // The ball gives x and the floor gives y: a ball at (120, -390) over a floor at y = -400 sets
  // the muzzle to (120, -400).
  curShootpos = {ball->node()->worldPosition().x, node()->worldPosition().y};
  if (rb)
    rb->setPosition(curShootpos);
  else
    ball->node()->setWorldPosition(curShootpos.x, curShootpos.y);
  way.SetWordShootPos(curShootpos);
  way.SetShootPos(ball->node()->localPosition().xy());
  way.SetShoot(true);
  // Must precede OnCount(): if this is the last ball, the count sends GAME_SHOOP_START, whose
  // listener sets every ball to Ready, and a later SLEEP would keep this one from being fired.
  ball->state = BallState::SLEEP;
  OnCount();
  gp::send<eng::Vec2>(gp::ev::GAME_BALL_POS_CHANGE, curShootpos);
}

void BallFindWay::glide(BallMove* ball) {
  ball->state = BallState::Bore;
  auto* rb = ball->body();
  const eng::Vec2 p = rb ? rb->position() : ball->node()->worldPosition().xy();
  const eng::Vec2 m = curShootpos;
  const float speed = static_cast<float>(gp::module<BallBoxModule>().ballbackSpeed);
  // Distance over speed keeps the pace equal for all balls: 350 units at 700 per second take 0.5
  // s.
  const float seconds = (p - m).length() / speed;
  eng::NodeRef ref = ball->node()->weak();
  eng::Tween::value(p, m, seconds,
                    [ref](eng::Vec2 v) {
                      eng::Node* n = eng::lock(ref);
                      if (!n) return;
                      if (auto* body = n->getComponent<eng::RigidBody>())
                        body->setPosition(v);
                      else
                        n->setWorldPosition(v.x, v.y);
                    })
      .bind(ball->node())
      .onComplete([this, ref] {
        eng::Node* n = eng::lock(ref);
        if (!n) return;
        auto* b = n->getComponent<BallMove>();
        if (!b) return;
        if (auto* c = b->collider(); c && c->isTrigger()) c->setTrigger(false);
        b->state = BallState::SLEEP;
        OnCount();
      });
}

void BallFindWay::OnCount() {
  ++addNum;
  auto& balls = gp::module<BallBoxModule>();
  const int n = balls.curBallNums + balls.curAddBallNums;
  // With 50 balls the 40th one back gives 40 / 50 = 0.8 and doubles the speed, unless the turn
  // clock has already raised it.
  if (!bFast && n > 0 && static_cast<double>(addNum) / n >= 0.8) speedUp(2);
  gp::send<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, {3, addNum});
  if (addNum == n) {
    if (inFlight_ && eng::Trace::enabled()) eng::Trace::write("turn", {{"seconds", flight_}, {"quiet", longestQuiet_}});
    inFlight_ = false;
    eng::Time::setTimeScale(1);
    gp::send(gp::ev::GAME_SHOOP_START);
    gp::send(gp::ev::SHOW_PLAY_MENU);
    gp::send<int>(gp::ev::GAME_QUICKBG, 2);
  }
}

// ---- DownBox

void DownBox::setButton(bool on) {
  // The flag is kept beside the button's own state because OnDownClick() tests it, which allows
  // one recall until onShowEvent() enables it again.
  btnEnabled = on;
  if (downBtn)
    if (auto* b = downBtn->getComponent<eng::Button>()) b->interactable = on;
}

void DownBox::onShowEvent() {
  node()->setActive(true);
  setButton(true);
}

void DownBox::onHideEvent() { node()->setActive(false); }

void DownBox::OnDownClick() {
  if (!btnEnabled) return;
  gp::playSound(AudioID::click);
  setButton(false);
  gp::send(gp::ev::GAME_ALLBALL_BACK);
}

void DownBox::OnDiamonClick() { gp::playSound(AudioID::click); }
