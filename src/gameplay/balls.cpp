/*
 * Runs the balls through a turn and keeps their flight from getting stuck. CreatBall() and
 * AddBall() take balls from the pool and list them in allBalls as Ready; OnAddForce() arms the
 * launcher, and OnUpdate() then fires them in list order as Battle. OnAllBallBack() steers them
 * home as BACK, and OnShoot() makes them Ready for the next volley. The counts live in BallBox and
 * are copied to BallBoxModule, where the floor and the label read them. BallNumBox follows purely
 * through messages.
 */
#include "gameplay/balls.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "framework/enemy_pool.h"
#include "gameplay/endless.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_progress.h"
#include "gameplay/gp_shape.h"
#include "gameplay/launch_point.h"

// A value outside the five states yields "?" instead of running off the end.
const char* ballStateName(BallState s) {
  switch (s) {
    case BallState::Ready:
      return "Ready";
    case BallState::Battle:
      return "Battle";
    case BallState::Bore:
      return "Bore";
    case BallState::BACK:
      return "BACK";
    case BallState::SLEEP:
      return "SLEEP";
  }
  return "?";
}

// ---- BallMove

void BallMove::_OnAwake() {
  if (!ballImg) ballImg = node()->getComponentInChildren<eng::Image>(true);
}

BallMove::Skin BallMove::storedSkin() const {
  Skin s;
  s.index = gp::ballSkinIndex();
  if (s.index < 0 || s.index >= kSkins) {
    s.index = 0;
    gp::setBallSkinIndex(0);
  }
  // The list may be shorter than kSkins: with two paths and index 4 the sprite stays null, and
  // showBallBg() falls back to a colour.
  if (ballSp && s.index < static_cast<int>(ballSp->size())) s.sprite = eng::Resources::trySprite((*ballSp)[s.index]);
  return s;
}

void BallMove::showBallBg(const Skin& skin) {
  if (!ballImg) return;
  const int i = skin.index;
  if (ballSp && i < static_cast<int>(ballSp->size())) ballImg->setSprite(skin.sprite);
  // Without a picture the skin still shows as the ball's colour.
  static const eng::Color skins[kSkins] = {eng::Color::rgb255(255, 255, 255), eng::Color::rgb255(255, 214, 10),
                                           eng::Color::rgb255(0, 245, 212),   eng::Color::rgb255(255, 84, 112),
                                           eng::Color::rgb255(155, 93, 229),  eng::Color::rgb255(120, 224, 143)};
  // The test is on the image's own sprite, so a picture it already had also counts and is drawn
  // untinted. Indexing skins[i] relies on storedSkin() having brought the index into 0..5.
  ballImg->setColor(ballImg->sprite() ? eng::Color{1, 1, 1, 1} : skins[i]);
}

// Only a found component is remembered; while there is none, each call searches again and returns
// null, so callers test the result.
eng::RigidBody* BallMove::body() const {
  if (!body_) body_ = node()->getComponent<eng::RigidBody>();
  return body_;
}
eng::Collider* BallMove::collider() const {
  if (!collider_) collider_ = node()->getComponent<eng::Collider>();
  return collider_;
}

// Adds up the time in contact with bricks. Past one second, every further callback gives a small
// push along a random one of the ball's four axes, until leaving the contact resets the timer.
void BallMove::onCollisionStay(const eng::Collision& c) {
  eng::Node* other = c.otherNode();
  if (!other || other->tag() != "Enemy") return;
  timer += eng::Time::deltaTime();
  if (timer <= 1) return;
  // Degrees to radians. At 0 degrees up is (0, 1) and right is (1, 0); at 90 degrees they become
  // (-1, 0) and (0, 1).
  const float r = node()->worldRotation() * 0.0174532925f;
  const eng::Vec2 up{-std::sin(r), std::cos(r)}, right{std::cos(r), std::sin(r)};
  const eng::Vec2 dirs[4] = {up, up * -1, right, right * -1};
  if (auto* rb = body()) rb->addForce(dirs[eng::Rng::range(0, 4)] * 0.01f);
}

void BallMove::fixedUpdate() {
  if (state != BallState::Battle) return;
  auto* rb = body();
  if (!rb) return;
  const eng::Vec2 v = rb->velocity();
  const float speed = v.length();
  // Below 1 unit per second the direction means too little to correct. At speed 1200 the vertical
  // part has to reach 0.05 * 1200 = 60.
  if (speed < 1 || std::fabs(v.y) >= kMinSlope * speed) return;
  // A perfectly level ball (v.y == 0) is sent downwards, towards the floor. At speed 1200 vy
  // becomes -60 and vx about 1198.5, so the total speed is unchanged.
  const float vy = (v.y > 0 ? 1.f : -1.f) * kMinSlope * speed;
  const float vx = (v.x >= 0 ? 1.f : -1.f) * std::sqrt(speed * speed - vy * vy);
  rb->setVelocity({vx, vy});
}

// Two separate counters look for endless paths: wallBounces for runs that touch nothing but "Wall"
// nodes, straightBounces for nearly vertical flight. Both apply in Battle only, so a ball on its
// way home is not diverted.
void BallMove::onCollisionExit(const eng::Collision& c) {
  timer = 0;
  auto* rb = body();
  if (state != BallState::Battle || !rb) return;
  eng::Vec2 v = rb->velocity();
  const float speed = v.length();
  eng::Node* other = c.otherNode();
  wallBounces = other && other->tag() == "Wall" ? wallBounces + 1 : 0;
  if (wallBounces >= kWallBounces && speed >= 1) {
    wallBounces = 0;
    // For v = (1000, 200) the ball is flat and x * y is positive, so the turn is +0.05 radians and
    // v becomes about (988.8, 249.7): steeper, with the same length.
    const bool flat = std::fabs(v.y) < std::fabs(v.x);
    // Turning counter-clockwise steepens a ball flying up-right or down-left, and flattens
    // one flying up-left or down-right.
    const float turn = (flat == (v.x * v.y >= 0) ? 1.f : -1.f) * kMinSlope;
    v = {v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn)};
    rb->setVelocity(v);
  }
  // speed is still valid here because the turn above only rotates v. At 1200 a sideways part of 60
  // or more ends the run of straight bounces.
  if (speed < 1 || std::fabs(v.x) >= kMinSlope * speed) {
    straightBounces = 0;
    return;
  }
  if (++straightBounces < kStraightBounces) return;
  straightBounces = 0;
  // The sign points to x = 0: a ball at x = 200 with speed 1200 gets vx = -60, one at x = -200
  // gets +60. vy keeps its direction and takes up the rest of the speed.
  const float vx = (node()->worldPosition().x > 0 ? -1.f : 1.f) * kMinSlope * speed;
  const float vy = (v.y >= 0 ? 1.f : -1.f) * std::sqrt(speed * speed - vx * vx);
  rb->setVelocity({vx, vy});
}
void BallMove::onTriggerExit(eng::Collider*) { timer = 0; }

// ---- BallBox

void BallBox::OnLoad() {
  events_.on<int>(gp::ev::GAME_CREATE_BALL, [this](int n) { CreatBall(n); });
  events_.on<int>(gp::ev::GAME_ADD_BALL, [this](int n) { AddBall(n); });
  events_.on<int>(gp::ev::GAME_LIT_ADD_BALL, [this](int n) { onLitAddBall(n); });
  events_.on<eng::Vec2>(gp::ev::GAME_BALL_FORCE, [this](eng::Vec2 d) { OnAddForce(d); });
  events_.on(gp::ev::GAME_ALLBALL_BACK, [this] { OnAllBallBack(); });
  events_.on(gp::ev::GAME_SHOOP_START, [this] { OnShoot(); });
  events_.on(gp::ev::BALLCHANGE, [this] { refreshSkins(); });
}

void BallBox::UnLoad() { events_.clear(); }

void BallBox::OnStart() {
  muzzlePos = gp::module<BallFindWayModule>().getShootPos();
  allBalls.clear();
  EnemyPool::GetInstance().CreateObj(80, kBallKey, kBallPath, node());
}

// Null for an index past the end and for a ball whose node is gone; callers skip such entries, so
// the list may hold dead references.
BallMove* BallBox::ball(size_t i) const {
  if (i >= allBalls.size()) return nullptr;
  eng::Node* n = eng::lock(allBalls[i]);
  return n ? n->getComponent<BallMove>() : nullptr;
}

// Has to follow every change of the counts and come before GAME_BALL_NUM_CHANGE, since BallNumBox
// reads the base count from the module when that message arrives. BallFindWay::OnCount() also
// takes the number it waits for from there.
void BallBox::copyToModule() {
  auto& m = gp::module<BallBoxModule>();
  m.curBallNums = curBallNums;
  m.curAddBallNums = curAddBallNums;
}

void BallBox::CreatBall(int n) {
  // Runs from the back so that erasing an entry does not shift those still to be visited.
  for (size_t i = allBalls.size(); i-- > 0;) {
    if (eng::Node* b = eng::lock(allBalls[i])) {
      if (auto* rb = b->getComponent<eng::RigidBody>()) rb->setVelocity({0, 0});
      // A ball of a cancelled volley still gliding home must not be counted back later.
      eng::Tween::killAll(b);
      allBalls.erase(allBalls.begin() + static_cast<long>(i));
      EnemyPool::GetInstance().RecycleObj(b);
    } else {
      allBalls.erase(allBalls.begin() + static_cast<long>(i));
    }
  }
  allBalls.clear();
  isShooting = false;
  auto& way = gp::module<BallFindWayModule>();
  muzzlePos = way.getShootPos();
  curBallNums = n;
  curAddBallNums = 0;
  std::optional<BallMove::Skin> skin;  // read once for the whole batch
  for (int i = 0; i < n; ++i) {
    eng::NodePtr p = EnemyPool::GetInstance().GetObj(kBallKey, kBallPath);
    eng::Node* b = node()->addChild(p);
    b->setLocalScale(1);
    // A new set starts in the middle (x = 0) and takes only the height from the stored muzzle.
    b->setLocalPosition(0, muzzlePos.y);
    b->setLayer(kBallLayer);
    b->setActive(true);
    // A ball at the muzzle costs the physics nothing until it is fired.
    if (auto* rb = b->getComponent<eng::RigidBody>()) rb->setWaiting(true);
    if (auto* bm = b->getComponent<BallMove>()) {
      bm->state = BallState::Ready;
      bm->timer = 0;
      if (!skin) skin = bm->storedSkin();
      bm->showBallBg(*skin);
    }
    allBalls.push_back(b->weak());
  }
  // The first ball stands for the whole stack: its world position becomes the recall target and
  // its local position the next muzzlePos, so both describe the same point.
  if (eng::Node* first = allBalls.empty() ? nullptr : eng::lock(allBalls.front())) {
    const eng::Vec2 w = first->worldPosition().xy();
    way.SetWordShootPos(w);
    way.SetShootPos(first->localPosition().xy());
    gp::send<eng::Vec2>(gp::ev::GAME_BALL_POS_CHANGE, w);
  }
  copyToModule();
  gp::send<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, {1, curBallNums});
}

void BallBox::AddBall(int n) {
  if (n < 0) {
    eng::Log::warning("GAME_ADD_BALL " + std::to_string(n) + " refused: a number of balls cannot be negative");
    return;
  }
  // Endless play keeps adding a ball a turn; a level stops at kMaxBalls.
  const int cap = endless::active() ? endless::kMaxBalls : kMaxBalls;
  // Written as a subtraction because total() + n could overflow for a huge n. With 495 balls and a
  // cap of 500, a request for 10 adds 5; a total already above the cap gives a room of 0, not a
  // negative number.
  if (n > cap - total()) {
    const int room = std::max(0, cap - total());
    eng::Log::warning("GAME_ADD_BALL " + std::to_string(n) + ": the launcher holds at most " + std::to_string(cap) +
                      " balls, " + std::to_string(room) + " added");
    n = room;
  }
  curAddBallNums += n;
  // New balls join the stack where its first ball is; with no balls yet they start at the
  // launcher's own node.
  eng::Node* first = allBalls.empty() ? nullptr : eng::lock(allBalls.front());
  const eng::Vec3 at = first ? first->worldPosition() : node()->worldPosition();
  eng::Node* parent = balls ? balls : node();
  std::optional<BallMove::Skin> skin;
  for (int i = 0; i < n; ++i) {
    eng::Node* b = parent->addChild(EnemyPool::GetInstance().GetObj(kBallKey, kBallPath));
    b->setLocalScale(1);
    b->setActive(true);
    // Set after addChild(), because the parent may be the separate balls node, and a world
    // position only holds once the parent is known.
    b->setWorldPosition(at);
    b->setLayer(kBallLayer);
    if (auto* rb = b->getComponent<eng::RigidBody>()) rb->setWaiting(true);
    if (auto* bm = b->getComponent<BallMove>()) {
      bm->state = BallState::Ready;
      bm->timer = 0;
      if (!skin) skin = bm->storedSkin();
      bm->showBallBg(*skin);
    }
    allBalls.push_back(b->weak());
  }
  copyToModule();
  gp::send<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, {1, total()});
}

void BallBox::refreshSkins() {
  std::optional<BallMove::Skin> skin;
  for (size_t i = 0; i < allBalls.size(); ++i)
    if (auto* b = ball(i)) {
      if (!skin) skin = b->storedSkin();
      b->showBallBg(*skin);
    }
}

// Prepares the next volley and fires nothing itself. Every ball must be Ready again, as fireOne()
// skips any other state.
void BallBox::OnShoot() {
  std::optional<BallMove::Skin> skin;
  for (size_t i = 0; i < allBalls.size(); ++i)
    if (auto* b = ball(i)) {
      if (!skin) skin = b->storedSkin();
      b->showBallBg(*skin);
      b->state = BallState::Ready;
    }
  // Balls collected through onLitAddBall() join only now, between volleys. Added earlier, they
  // would raise the total that the floor compares its returned balls with.
  if (curlimitBall > 0) {
    AddBall(curlimitBall);
    curlimitBall = 0;
  }
  gp::send<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, {1, total()});
}

// Arms the launcher; OnUpdate() does the firing. sendNum is both the number already sent and the
// index of the next ball, so it must return to 0 for each volley.
void BallBox::OnAddForce(eng::Vec2 direction) {
  eng::Time::setTimeScale(1);
  dirPos = direction;
  sendNum = 0;
  isShooting = true;
}

void BallBox::OnUpdate() {
  if (!isShooting) return;
  countTime += eng::Time::deltaTime();
  // With frames of 0.02 s the sum runs 0.02, 0.04, 0.06, so a ball leaves on every third frame. At
  // most one goes per frame, and the time beyond dirTime is dropped.
  if (countTime > dirTime) {
    fireOne();
    countTime = 0;
  }
  // total() is asked afresh each frame, so balls added while the volley is still leaving are fired
  // too.
  if (sendNum >= total()) isShooting = false;
}

void BallBox::fireOne() {
  BallMove* b = ball(static_cast<size_t>(sendNum));
  // Advanced before the checks, so a missing or unready ball costs its slot but cannot hold up
  // those behind it.
  ++sendNum;
  if (!b || b->state != BallState::Ready) return;
  b->state = BallState::Battle;
  b->straightBounces = 0;
  b->wallBounces = 0;
  if (auto* c = b->collider()) c->setTrigger(false);
  if (auto* rb = b->body())
    rb->setVelocity(dirPos.normalized() * static_cast<float>(gp::module<BallBoxModule>().ballSpeed));
  gp::send<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, {2, total() - sendNum});
}

void BallBox::OnAllBallBack() {
  // Stops the launcher first, so no further ball leaves after the recall.
  isShooting = false;
  const eng::Vec2 target = gp::module<BallFindWayModule>().GetWordShootPos();
  const float speed = static_cast<float>(gp::module<BallBoxModule>().ballSpeed);
  for (size_t i = 0; i < allBalls.size(); ++i) {
    BallMove* b = ball(i);
    if (!b) continue;
    auto* rb = b->body();
    switch (b->state) {
      // A ball that was never fired must still be counted, or the turn could not end. As BACK it
      // is accepted by the floor's onTriggerStay().
      case BallState::Ready:
        b->state = BallState::BACK;
        if (rb) rb->setVelocity({-1, 0});
        break;
      // These have landed: SLEEP is already counted and Bore will be when its glide ends. Marking
      // them BACK would count them twice.
      case BallState::Bore:
      case BallState::SLEEP:
        break;
      case BallState::Battle:
      case BallState::BACK: {
        b->state = BallState::BACK;
        if (!rb) break;
        // A moving ball becomes a trigger, so it flies straight to the muzzle without bouncing.
        // One that is practically at rest is placed there directly.
        if (rb->velocity().length() > 1e-3f) {
          if (auto* c = b->collider()) c->setTrigger(true);
          rb->setVelocity((target - rb->position()).normalized() * speed);
        } else {
          rb->setPosition(target);
        }
        break;
      }
    }
  }
}

// ---- BallNumBox

void BallNumBox::OnLoad() {
  if (!label) label = node()->getComponent<eng::Text>();
  events_.on<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, [this](std::vector<int> l) { showBallNum(l); });
  events_.on<int>(gp::ev::CHOICE_GAME_BG, [this](int i) { changeBg(i); });
  events_.on<eng::Vec2>(gp::ev::GAME_BALL_POS_CHANGE, [this](eng::Vec2 p) { changePos(p); });
  changeBg(gp::lightIndex());
}

void BallNumBox::UnLoad() { events_.clear(); }

void BallNumBox::showBallNum(const std::vector<int>& list) {
  if (list.size() < 2) return;
  const int kind = list[0], count = list[1];
  // Kind 1 carries the total, 2 the balls left to fire, 3 those back. The first balls can return
  // while others are still leaving; from then on the label counts returns and ignores kind 2 until
  // a new total arrives.
  if (kind == 2 && selectIndex == 3) return;
  selectIndex = kind;
  // With a base of 50, a count of 60 shows "x50+10" and a count of 30 shows "x30".
  const int base = gp::module<BallBoxModule>().GetComBallsNum();
  // Endless play has no level's own count to add to: every ball is the player's.
  if (endless::active())
    showNum(count, 0);
  else if (base < count)
    showNum(base, count - base);
  else
    showNum(count, 0);
}

// Zero gives an empty label rather than "x0", for instance once the last ball has left.
void BallNumBox::showNum(int num, int extra) {
  if (!label) return;
  if (extra > 0)
    label->setText("x" + std::to_string(num) + "+" + std::to_string(extra));
  else
    label->setText(num > 0 ? "x" + std::to_string(num) : std::string());
}

void BallNumBox::changeBg(int index) {
  if (label) label->setColor(index == 1 ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1});
}

// Only x is limited: a muzzle at x = 400 puts the label at 330, at the muzzle's own height.
void BallNumBox::changePos(eng::Vec2 p) { node()->setWorldPosition(std::clamp(p.x, -330.0f, 330.0f), p.y); }
