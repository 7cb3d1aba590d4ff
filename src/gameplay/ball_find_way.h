#pragma once
// The floor: collects the balls that come down, fixes the next muzzle where the first one
// lands, glides the others to it at 700 units/s, doubles the game speed once 80 % are back
// and starts the next turn when the last one is counted. DownBox is the recall button.
#include "engine/physics.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"

class BallMove;

class BallFindWayModule : public gdk_base_Imodule {
 public:
  eng::Vec2 shootPos;
  eng::Vec2 wordShootPos;
  bool isSet = false;

  eng::Vec2 getShootPos() const { return shootPos; }
  eng::Vec2 GetWordShootPos() const { return wordShootPos; }
  void SetWordShootPos(eng::Vec2 p) { wordShootPos = p; }
  /// Ignored once a ball has fixed this turn's muzzle.
  void SetShootPos(eng::Vec2 p) {
    if (!isSet) shootPos = p;
  }
  bool IsShoot() const { return isSet; }
  void SetShoot(bool b) { isSet = b; }
};

class BallFindWay : public gdk_base_UI, public eng::ContactListener {
 public:
  int addNum = 0;
  bool bFast = false;
  eng::Vec2 curShootpos;

  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;

  void onTriggerEnter(eng::Collider* other) override;
  void onTriggerStay(eng::Collider* other) override;
  /// Counts one ball back; speeds up at 80 % and ends the turn at 100 %.
  void OnCount();

 private:
  void arrive(BallMove* ball, bool stay);
  void glide(BallMove* ball);
  gp::Listeners events_;
};

class DownBox : public gdk_base_UI {
 public:
  eng::Node* downBtn = nullptr;
  bool btnEnabled = true;

  void onShowEvent();
  void onHideEvent();
  void OnDownClick();
  void OnDiamonClick();

 private:
  void setButton(bool on);
};
