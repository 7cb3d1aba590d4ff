#pragma once
// The ball launcher: creates the level's balls at the muzzle, fires them one per frame along
// the aimed line, sends them all back on request; each ball carries a BallMove with its
// state and skin, and BallNumBox shows how many there are.
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/physics.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"

enum class BallState { Ready = 0, Battle = 1, Bore = 2, BACK = 3, SLEEP = 4 };
const char* ballStateName(BallState s);

class BallBoxModule : public gdk_base_Imodule {
 public:
  int curBallNums = 50;
  int curAddBallNums = 0;
  /// Launch and recall speed, units per second.
  int ballSpeed = 1200;
  /// Glide speed along the floor, units per second.
  int ballbackSpeed = 700;
  /// How many times the developer panel opened the speed panel.
  int testMode = 0;

  int getBallSpeed() const { return ballSpeed; }
  int getBallBackSpeed() const { return ballbackSpeed; }
  int GetComBallsNum() const { return curBallNums; }
  void setBallSpeed(int v) { ballSpeed = v; }
  void setBallBackSpeed(int v) { ballbackSpeed = v; }
};

/// One ball: its state, its picture and the push that frees a ball stuck on bricks.
class BallMove : public gdk_base_UI, public eng::ContactListener {
 public:
  static constexpr int kSkins = 6;
  float timer = 0;
  BallState state = BallState::Ready;
  /// One picture per skin (resource paths): one list shared by every ball (a volley holds
  /// thousands).
  std::shared_ptr<const std::vector<std::string>> ballSp;
  eng::Image* ballImg = nullptr;

  void _OnAwake() override;
  /// The stored skin and its picture; an index outside 0..5 is stored back as 0.
  struct Skin {
    int index = 0;
    eng::SpritePtr sprite;
  };
  Skin storedSkin() const;
  /// The picture of the stored skin (a launcher dressing many balls reads it once).
  void showBallBg() { showBallBg(storedSkin()); }
  void showBallBg(const Skin& skin);

  /// A flying ball never travels flatter than kMinSlope (vertical part of its speed), so it
  /// cannot bounce between the side walls for ever.
  static constexpr float kMinSlope = 0.05f;
  void fixedUpdate() override;

  /// A ball that leaves this many bounces in a row steeper than 1 - kMinSlope (straight up
  /// and down, say between an iron block and the ceiling) is tipped off its line by kMinSlope,
  /// towards the middle of the board, keeping its speed.
  static constexpr int kStraightBounces = 3;
  int straightBounces = 0;
  /// A ball that bounces this many times in a row off walls and iron blocks alone, meeting no
  /// cell, may be flying a closed loop among them (the board's walls are square to each
  /// other, so a bounce keeps the angle): it is turned by kMinSlope radians, steeper when it
  /// flies flatter than 45 degrees and flatter when steeper, keeping its speed.
  static constexpr int kWallBounces = 30;
  int wallBounces = 0;

  void onCollisionStay(const eng::Collision& c) override;
  void onCollisionExit(const eng::Collision& c) override;
  void onTriggerExit(eng::Collider* other) override;

  /// The ball's body and collider, found once (a ball keeps both for its whole life).
  eng::RigidBody* body() const;
  eng::Collider* collider() const;

 private:
  mutable eng::RigidBody* body_ = nullptr;
  mutable eng::Collider* collider_ = nullptr;
};

class BallBox : public gdk_base_UI {
 public:
  static constexpr const char* kBallKey = "ball 1";
  static constexpr const char* kBallPath = "Prefabs/ball 1";
  static constexpr int kBallLayer = 9;

  eng::Node* balls = nullptr;
  std::vector<eng::NodeRef> allBalls;
  int curBallNums = 50;
  int curAddBallNums = 0;
  int curlimitBall = 0;
  eng::Vec3 muzzlePos;
  float countTime = 0;
  float dirTime = 0.05f;
  int sendNum = 0;
  bool isShooting = false;
  eng::Vec2 dirPos;

  void OnLoad() override;
  void OnStart() override;
  void OnUpdate() override;
  void UnLoad() override;

  void CreatBall(int n);
  /// The most balls the launcher holds; more would stall the turn for nothing.
  static constexpr int kMaxBalls = 500;
  /// Adds n balls at the launcher: a negative n is refused with a warning, and the total
  /// stops at kMaxBalls.
  void AddBall(int n);
  void onLitAddBall(int n) { curlimitBall += n; }
  void OnShoot();
  void OnAddForce(eng::Vec2 direction);
  void OnAllBallBack();
  /// The skin changed: only the pictures are refreshed, so a flight in progress goes on.
  void refreshSkins();

  int total() const { return curBallNums + curAddBallNums; }
  BallMove* ball(size_t i) const;

 private:
  void fireOne();
  void copyToModule();
  gp::Listeners events_;
};

/// The "x50+10" label next to the muzzle.
class BallNumBox : public gdk_base_UI {
 public:
  int selectIndex = 0;
  eng::Text* label = nullptr;

  void OnLoad() override;
  void UnLoad() override;
  void showBallNum(const std::vector<int>& list);
  void changeBg(int index);
  void changePos(eng::Vec2 worldPos);
  void showNum(int num, int extra);

 private:
  gp::Listeners events_;
};
