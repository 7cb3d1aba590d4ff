#pragma once
// Where the next volley starts: the muzzle the first ball down fixes for the turn (in the
// launcher's local space and in the world). The floor (ball_find_way.h) sets it; the balls
// and the aim read it.
#include "engine/math.h"
#include "framework/gdk_module.h"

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
  /// A volley is in flight: from the shot until its last ball is counted back.
  bool volleyInFlight = false;
};
