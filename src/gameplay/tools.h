#pragma once
// Board tools the player spends between turns, and the iron-block box. The board's own tool
// handlers (weakening, bottom row, revive clearing, double damage) are EnemyBox members,
// defined in tools.cpp; every tool hit goes through the bricks' own hit logic, so closed
// locks, the damage multiplier and bomb chains apply and every cleared brick scores.
#include <string>

#include "engine/node.h"
#include "framework/gdk_behaviour.h"
#include "gameplay/gp_events.h"

/// The weakening tool's effect on a brick: a shock ring and a few sparks. Plays once when
/// made, and again on Play(); it stays on the brick, faded out, in between (showing the brick
/// again does not replay it).
class QuakeBurst : public eng::Component {
 public:
  /// Its template.
  static constexpr const char* kPath = "Prefabs/effect/dizhendaoju";
  void start() override { Play(); }
  void Play();
};

/// Five iron blocks along the floor on the side away from the muzzle, for one turn.
class BottomIronBox : public gdk_base_UI {
 public:
  static constexpr int kBlocks = 5;
  /// x of the block nearest the wall; each next one stands 61 units nearer the middle.
  static constexpr float kOuterX = 329;
  static constexpr float kStep = 61;
  static constexpr float kY = 31;

  void OnLoad() override;
  void UnLoad() override;
  void onAddIron();
  void setCanShoting();

 private:
  gp::Listeners events_;
};

namespace tools {
/// The weakening tool's hits on a brick of count n: n div 3 + 1.
inline int weakenHits(int n) { return n / 3 + 1; }

/// Why tool `tool` (3 to 7) would do nothing now, as the id of the text table's entry that says
/// so ("tool.nothingToDo", "tool.launcherFull"), or empty when it has something to do. A tool
/// is paid for only when this is empty: weakening, clearing the bottom row and double damage
/// need a shown brick, ten more balls need room in the launcher; the iron blocks always stand.
/// Without a board in play every board tool is refused.
std::string refusal(int tool);
}  // namespace tools
