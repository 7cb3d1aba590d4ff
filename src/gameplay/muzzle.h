#pragma once
// Aiming: the touch area (SelectPoint), the pointer tracker (SelectPointBox), the aiming
// state (MuzzuleBoxModule), the aim check and the firing (MuzzuleBox), and the dotted
// preview with its ghost ball (LineManager).
//
// Aiming space is the ball launcher's local space: the muzzle sits on its floor line, the
// side walls stand at x = -360 and 360, and the preview takes a ball to be 9 units in radius.
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/ui/events.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"

class MuzzuleBoxModule : public gdk_base_Imodule {
 public:
  bool isTouch = false;
  bool isEndMove = true;
  bool isCanShoot = true;

  /// A press on the touch area: the aim follows the pointer until it lifts (not while
  /// shooting is off).
  void press();
  /// While pressed: aims at the world point (GAME_SHOOT_MOVE, the event the HUD's slider
  /// aims with too).
  void drag(eng::Vec2 worldPoint);
  /// The pointer lifted after a press: the volley is fired (GAME_SHOOT_OUT).
  void release();
  void SetCanShoot(bool b) { isCanShoot = b; }
};

/// The touch area (a node with a pointer-taking image): pointer down on it is a press,
/// lifting the pointer (anywhere) after a press on it fires.
class SelectPoint : public gdk_base_UI, public eng::PointerDownHandler, public eng::PointerUpHandler {
 public:
  void onPointerDown(eng::PointerEventData&) override;
  void onPointerUp(eng::PointerEventData&) override;
};

/// Drags the aim to the pointer on every GUI pass.
class SelectPointBox : public gdk_base_UI {
 public:
  void onGui() override;
};

/// The dots of the preview and the ghost ball.
class LineManager : public gdk_base_UI {
 public:
  std::vector<eng::NodeRef> balls;
  /// The templates of a preview dot and of the ghost ball.
  static constexpr const char* kDotPath = "Prefabs/Game/aimDot";
  static constexpr const char* kGhostPath = "Prefabs/Game/aimGhost";
  std::string smallBall = kDotPath;
  std::string bigBall = kGhostPath;
  eng::Node* bottompos = nullptr;
  eng::Node* toppos = nullptr;
  int ballnums = 60;
  int balldirect = 25;
  bool isInit = false;
  eng::NodeRef bigBallGO;
  eng::Image* bigBallImg = nullptr;
  /// One ghost-ball picture per ball skin.
  std::vector<std::string> ballsSp;

  void OnCreateBalls(eng::Vec2 fromPos);
  /// Lays the dots out along unit direction d from the muzzle F, with one bounce.
  void Change(eng::Vec2 d, eng::Vec2 F);
  void HideAll();
  void changeBigBallBg();

  eng::Node* dot(int i) const { return i >= 0 && i < static_cast<int>(balls.size()) ? eng::lock(balls[i]) : nullptr; }
  eng::Node* ghost() const { return eng::lock(bigBallGO); }
};

class MuzzuleBox : public gdk_base_UI {
 public:
  LineManager* lineMgr = nullptr;
  eng::Vec2 shootPosition;
  eng::Vec2 muzzlePos;
  eng::Node* tempGO = nullptr;
  bool onceShootOver = false;
  bool curCanShoot = false;

  void OnLoad() override;
  void UnLoad() override;

  void SetCanShoot();
  void showEnemy(int level);
  void showSelectMoveLine(eng::Vec2 worldPoint);
  void hideMoveLine();
  void shootingOut();
  void OnShooting();
  eng::Vec2 getMuzzle() const;
  void onShowEvent() { node()->setActive(true); }
  void onHideEvent() { node()->setActive(false); }

  /// The angle in degrees (0..180) between straight up and the unit vector from the aim
  /// point v to the muzzle m (0 for a zero vector).
  static float aimAngle(eng::Vec2 v, eng::Vec2 m);

 private:
  gp::Listeners events_;
};
