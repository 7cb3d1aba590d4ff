#pragma once
// The brick board: lays a level out on a grid of 25 rows of 11 cells from the pool, reveals
// rows from above, sinks the cells one row at every turn start, raises the danger warning and
// the loss, and decides the win.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "gameplay/bricks.h"
#include "gameplay/gp_events.h"
#include "gameplay/level_data.h"

class EnemyBoxModule : public gdk_base_Imodule {
 public:
  /// The last level record loaded (for the stars and the level start panel).
  std::optional<LevelData> curGameCfg;
  /// The board in play (empty outside the play scene), for the tools' checks.
  eng::NodeRef board;

  /// Loads level `level` and keeps it in curGameCfg. A missing or broken file is reported
  /// once as an engine error and gives none (curGameCfg is then none too).
  std::optional<LevelData> loadGameConfigJson(int level);
  /// Star[starIndex - 1] of the current level (0 when there is none).
  int getStarLevel(int starIndex) const;
  /// The number of stars a score earns: the largest k with score >= Star[k - 1], or 0.
  int getStar(int score) const;
};

class EnemyBox : public gdk_base_UI {
 public:
  static constexpr int maxLine = 25;
  /// y at or below which a cell raises the danger warning (one row below the board's row 0),
  /// and the loss (two rows below).
  static constexpr float kDangerY = level::kBoard.position(-1, 0).y;
  static constexpr float kLossY = level::kBoard.position(-2, 0).y;

  int curLevel = 1;
  int curShotTimes = 0;
  int endL = 11;
  std::optional<LevelData> _GameConfigData;
  std::array<std::array<eng::NodeRef, level::kColumns>, maxLine> enemys{};
  bool isGameEnd = false;
  bool hasGrid = false;
  /// Endless play: while set, the board lays out `rowFeed(1)` instead of a level file, a new
  /// row, `rowFeed(turn)`, arrives hidden in row 11 at every later turn start (revealed and
  /// sunk with the rest), and the board is never won. The cells' IDs name their column only.
  std::function<std::vector<DataItem>(int turn)> rowFeed;

  void OnLoad() override;
  void UnLoad() override;

  void onShowEvent(int level);
  void onHideEvent();
  void initData(int level);
  void showEnemy();
  /// The turn start, in this order: from the second on, the board reveals the next row (a cell
  /// whose item was used in the last flight leaves its place, read from its TiggerBox flag) and
  /// sinks one row (danger and loss); then every launcher and laser it laid out is told of the
  /// turn start (items::turnStart), and the used ones leave the board, clearing their flags.
  void setCanShoting();
  void downOneLine();
  bool isEmpty(int row, int col) const;
  bool checkOver() const;
  /// True while a cell waits at row 11 or above that can still come down onto the board.
  bool checkMore() const;
  /// True when the cell at (row, col) can never move down again: it is an iron block in a shown
  /// row or a fixed cell in row 11 or above (fixed cells from the waiting rows stop in row 11),
  /// or it rests on a stuck cell right below it.
  bool isStuck(int row, int col) const;
  void OnSkillEnd();
  void RemoveAllChild();
  /// An area effect raised by a laser or a bomb brick.
  void onElimate(const EnemyData& data);
  /// The tools (tools.cpp): weaken every shown brick, clear the lowest occupied row, the
  /// revive clearing of four rows, double damage until the next reveal.
  void onElimateTweenty();
  void onElimateBottom();
  void onElimateBottomWith3();
  void onEffectTwo();
  /// True when some shown row (below endL) holds a brick that is in play.
  bool hasShownBrick() const;
  /// The lowest shown row that holds a brick in play, or -1.
  int lowestBrickRow() const;

  /// The node in a cell, or nullptr (destroyed nodes read as empty).
  eng::Node* cell(int row, int col) const;
  static bool isBrick(const eng::Node* n);
  static bool isFixed(const eng::Node* n);

 private:
  /// Takes a cell's node from the pool and lays it out at board row `row` with the row label
  /// `labelRow`, hidden; nullptr when the pool has no node for it.
  eng::Node* placeCell(const DataItem& item, int row, int labelRow);
  /// Endless play: the row of this turn joins the board in row 11.
  void arriveRow();
  /// Remembers a freshly laid out item cell for the turn start, behind those laid out before.
  void follow(eng::Node& cell);
  gp::Listeners events_;
  /// The item cells this board laid out, in layout order (items::turnStart follows the board's
  /// own turn start); a cell used in the last flight stays here until it has left.
  std::vector<eng::NodeRef> items_;
};
