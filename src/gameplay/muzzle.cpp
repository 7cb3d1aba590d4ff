/*
 * Turns a press, drag and release into one shot per turn. The touch components drive
 * MuzzuleBoxModule, which sends move and release events only while a press is held. MuzzuleBox
 * listens to them, checks the angle, has LineManager lay out the preview and, on release, sends
 * the force for the balls. Firing shuts the aim off, and GAME_SHOOP_START opens it again with the
 * muzzle read afresh from BallFindWayModule.
 */
#include "gameplay/muzzle.h"

#include <cmath>

#include "engine/image.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "gameplay/gp_modules.h"
#include "gameplay/gp_progress.h"
#include "gameplay/gp_shape.h"
#include "gameplay/launch_point.h"

// ---- MuzzuleBoxModule

void MuzzuleBoxModule::press() {
  if (isCanShoot) isTouch = true;
}

void MuzzuleBoxModule::drag(eng::Vec2 p) {
  if (isTouch) gp::send<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, p);
}

void MuzzuleBoxModule::release() {
  if (!isTouch) return;
  isTouch = false;
  gp::send(gp::ev::GAME_SHOOT_OUT);
}

// ---- SelectPoint and SelectPointBox

void SelectPoint::onPointerDown(eng::PointerEventData&) { gp::module<MuzzuleBoxModule>().press(); }
void SelectPoint::onPointerUp(eng::PointerEventData&) { gp::module<MuzzuleBoxModule>().release(); }

void SelectPointBox::onGui() {
  eng::guardCall("SelectPointBox.onGui", [] { gp::module<MuzzuleBoxModule>().drag(eng::Input::pointer()); });
}

// ---- LineManager

void LineManager::changeBigBallBg() {
  if (!bigBallImg || ballsSp.empty()) return;
  int i = gp::ballSkinIndex();
  if (i < 0 || i >= static_cast<int>(ballsSp.size())) i = 0;
  bigBallImg->setSprite(eng::Resources::trySprite(ballsSp[i]));
}

// The first call builds the dots and the ghost; later calls only refresh the ghost's skin. The
// picture is set again at the end because the image did not exist at the first attempt.
void LineManager::OnCreateBalls(eng::Vec2 fromPos) {
  changeBigBallBg();
  if (isInit) return;
  isInit = true;
  eng::NodePtr ghostNode = eng::World::get().instantiate(bigBall);
  bigBallImg = ghostNode->getComponentInChildren<eng::Image>(true);
  balls.clear();
  for (int i = 0; i < ballnums; ++i) {
    eng::Node* d = node()->addChild(eng::World::get().instantiate(smallBall));
    d->setLocalScale(1);
    d->setLocalPosition(fromPos.x, fromPos.y);
    d->setLayer(8);
    d->setActive(false);
    balls.push_back(d->weak());
  }
  eng::Node* g = node()->addChild(ghostNode);
  g->setActive(false);
  bigBallGO = g->weak();
  changeBigBallBg();
}

void LineManager::HideAll() {
  for (auto& r : balls)
    if (eng::Node* d = eng::lock(r)) d->setActive(false);
  if (eng::Node* g = ghost()) g->setActive(false);
}

void LineManager::Change(eng::Vec2 d, eng::Vec2 F) {
  eng::Node* g = ghost();
  if (g) g->setActive(false);
  const float a = d.x, b = d.y, fx = F.x, fy = F.y;
  const float top = toppos ? toppos->localPosition().y : 1e9f;
  const float bottom = bottompos ? bottompos->localPosition().y : -1e9f;
  // Where the aim line meets each side wall, pulled in by the ball's radius.
  const float yR = fy + b * (360 - fx) / a;
  // A straight-up aim has a = 0, which makes yR and yL infinite. From a muzzle between the walls
  // such a line crosses neither side, so PR and PL then go unused.
  const eng::Vec2 PR{351, yR - yR * 9 / 360};
  const float yL = fy + b * (-360 - fx) / a;
  const eng::Vec2 PL{-351, yL - yL * 9 / 360};
  bool bounced = false;
  int gIndex = 0;
  eng::Vec2 P, d2;
  const int n = static_cast<int>(balls.size());
  for (int i = 0; i < n; ++i) {
    eng::Node* dotNode = dot(i);
    // After the bounce the steps count from the crossing dot: with a spacing of 25, the dot after
    // gIndex lies 25 units past P.
    eng::Vec2 pos =
        bounced ? P + d2 * static_cast<float>(balldirect * (i - gIndex)) : F + d * static_cast<float>(balldirect * i);
    if (dotNode) dotNode->setLocalPosition(pos.x, pos.y);
    int crossing = 0;  // 1 left, 2 right, 3 top
    // The sides are tested before the top, so a dot beyond both counts as a side bounce.
    if (pos.x <= -360)
      crossing = 1;
    else if (pos.x >= 360)
      crossing = 2;
    else if (pos.y >= top)
      crossing = 3;
    if (!crossing) {
      if (dotNode) dotNode->setActive(pos.y > bottom);
      continue;
    }
    if (eng::Node* prev = dot(i - 1)) prev->setActive(false);
    if (dotNode) dotNode->setActive(false);
    // Dots that cross a border after the bounce are just hidden; the line is not reflected again.
    if (bounced) continue;
    bounced = true;
    gIndex = i;
    if (crossing == 1) {
      P = PL;
    } else if (crossing == 2) {
      P = PR;
    } else {
      P = {fx + a * (top - fy) / b, top};
    }
    // A side wall flips x and the top flips y. From F (0, -300) along (0.28, 0.96) with the top at
    // 300, P is (175, 300) and d2 is (0.28, -0.96).
    d2 = crossing == 3 ? eng::Vec2{P.x - fx, -(P.y - fy)}.normalized() : eng::Vec2{-(P.x - fx), P.y - fy}.normalized();
    if (g) {
      g->setActive(true);
      g->setLocalPosition(P.x, P.y);
    }
  }
}

// ---- MuzzuleBox

float MuzzuleBox::aimAngle(eng::Vec2 v, eng::Vec2 m) {
  eng::Vec2 u = (m - v).normalized();
  if (u.x == 0 && u.y == 0) return 0;
  // Rounding can push a unit vector's y just past 1, where acos() would give NaN.
  float c = std::clamp(u.y, -1.0f, 1.0f);
  return std::acos(c) * 57.29577951f;
}

void MuzzuleBox::OnLoad() {
  events_.on(gp::ev::GAME_SHOOP_START, [this] { SetCanShoot(); });
  events_.on<int>(gp::ev::GAME_PLAY_START, [this](int lvl) { showEnemy(lvl); });
  events_.on<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, [this](eng::Vec2 p) { showSelectMoveLine(p); });
  events_.on(gp::ev::GAME_SHOOT_OUT, [this] { shootingOut(); });
  events_.on(gp::ev::GAME_SHOOT_CANCLE, [this] { hideMoveLine(); });
}

// The handlers capture this object, so they must be dropped before it goes away.
void MuzzuleBox::UnLoad() { events_.clear(); }

eng::Vec2 MuzzuleBox::getMuzzle() const { return gp::module<BallFindWayModule>().getShootPos(); }

void MuzzuleBox::SetCanShoot() {
  muzzlePos = getMuzzle();
  // While the flag is set, SetShootPos() ignores new positions; clearing it lets the first ball
  // down fix the next muzzle.
  gp::module<BallFindWayModule>().SetShoot(false);
  gp::module<MuzzuleBoxModule>().isCanShoot = true;
  onceShootOver = false;
  if (lineMgr) lineMgr->changeBigBallBg();
}

void MuzzuleBox::showEnemy(int) {
  muzzlePos = getMuzzle();
  if (lineMgr) lineMgr->OnCreateBalls(muzzlePos);
}

void MuzzuleBox::showSelectMoveLine(eng::Vec2 p) {
  if (onceShootOver) return;
  eng::Vec2 v = p;
  // Moving the helper node to the world point and reading its local position converts the pointer
  // to the muzzle's space.
  if (tempGO) {
    tempGO->setWorldPosition(p.x, p.y);
    v = tempGO->localPosition().xy();
  }
  muzzlePos = getMuzzle();
  const float theta = aimAngle(v, muzzlePos);
  // An aim point straight above the muzzle gives 180 and one level with it 90. Between 90 and 97
  // neither branch runs, so the last aim and preview stay: 100 across and 10 up is about 95.7 and
  // changes nothing, while 20 up is about 101.3 and is taken.
  if (theta > 97) {
    shootPosition = v;
    curCanShoot = true;
    if (lineMgr) lineMgr->Change((v - muzzlePos).normalized(), muzzlePos);
  } else if (theta <= 90) {
    curCanShoot = false;
    if (lineMgr) lineMgr->HideAll();
  }
}

void MuzzuleBox::hideMoveLine() {
  if (lineMgr) lineMgr->HideAll();
}

void MuzzuleBox::shootingOut() {
  if (curCanShoot) OnShooting();
}

void MuzzuleBox::OnShooting() {
  if (onceShootOver) return;
  // Set before the events go out, so a second release during their handling cannot fire again.
  onceShootOver = true;
  gp::module<MuzzuleBoxModule>().isCanShoot = false;
  // The vector is not normalised: its length is the distance from the muzzle to the last accepted
  // aim point.
  gp::send<eng::Vec2>(gp::ev::GAME_BALL_FORCE, shootPosition - muzzlePos);
  gp::send(gp::ev::SHOW_PLAY_RECORD);
  if (lineMgr) lineMgr->HideAll();
}
