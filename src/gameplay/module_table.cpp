/*
 * Gives the game's module table one factory for each gameplay module, in creation order: board,
 * aim, balls, floor, score.
 */
#include "gameplay/module_table.h"

#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/enemy_box.h"
#include "gameplay/muzzle.h"
#include "gameplay/score_box.h"

namespace gp {
std::vector<gdk_module_manger::Factory> gameplayModules() {
  using M = gdk_module_manger;
  return {M::factory<EnemyBoxModule>(), M::factory<MuzzuleBoxModule>(), M::factory<BallBoxModule>(),
          M::factory<BallFindWayModule>(), M::factory<ScoreBoxModule>()};
}
}  // namespace gp
