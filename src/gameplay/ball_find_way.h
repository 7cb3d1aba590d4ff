#pragma once
// The floor: collects the balls that come down, fixes the next muzzle where the first one
// lands, glides the others to it at 700 units/s, doubles the game speed once 80 % are back
// and starts the next turn when the last one is counted; a volley that wears no brick down
// for a while speeds up and is called home (gameplay/turn_clock.h). DownBox is the recall
// button.
#include "engine/physics.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/gp_events.h"
#include "gameplay/launch_point.h"

class BallMove;

class BallFindWay : public gdk_base_UI, public eng::ContactListener {
 public:
  int addNum = 0;
  bool bFast = false;
  eng::Vec2 curShootpos;

  void OnLoad() override;
  void OnStart() override;
  void UnLoad() override;
  /// During a volley: the turn clock (turns::). A volley without wear speeds up, then is
  /// called home.
  void OnUpdate() override;

  void onTriggerEnter(eng::Collider* other) override;
  void onTriggerStay(eng::Collider* other) override;
  /// Counts one ball back; speeds up at 80 % and ends the turn at 100 %.
  void OnCount();

 private:
  void arrive(BallMove* ball, bool stay);
  void glide(BallMove* ball);
  void speedUp(float scale);
  gp::Listeners events_;
  /// A volley is in flight: from the shot until the last ball is counted.
  bool inFlight_ = false;
  /// Game seconds since a hit last wore a brick down, and the wear count it was measured at.
  float quiet_ = 0;
  long wearSeen_ = 0;
  /// Game seconds since the shot, and the longest stretch without wear in them (the trace's
  /// "turn" line).
  float flight_ = 0, longestQuiet_ = 0;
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
