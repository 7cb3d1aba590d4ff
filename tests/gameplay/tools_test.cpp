// Board tools and area effects: weakening, bottom row, revive clearing, double damage, the
// row laser's choice of row, locks under every tool, the iron blocks.
#include <algorithm>
#include <functional>

#include "gameplay/ball_find_way.h"
#include "items_fixture.h"

namespace {

/// The level-file ID of a cell that starts in grid row r (0 at the bottom), column c.
int id(int r, int c) { return (23 - r) * 11 + c + 1; }

// Adds two readers on top of the items fixture: one for whether a grid slot has been emptied, one
// for how often a line was logged.
class ToolsTest : public ItemsTest {
 protected:
  // A slot counts as cleared when its node is gone or is already marked destroyed. The second case
  // lets a test check straight after sending an event, without running a frame first.
  bool cleared(int r, int c) {
    eng::Node* n = board->enemys[r][c].lock().get();
    return !n || n->destroyed();
  }
  int logged(const std::string& text) { return static_cast<int>(std::count(lines.begin(), lines.end(), text)); }
};

// The number of hits is a third of the count, rounded down, plus one: 10 / 3 + 1 = 4 and 30 / 3 +
// 1 = 11. Double damage doubles what each hit takes, not the number of hits, so 10 loses 8.
TEST_F(ToolsTest, WeakeningTakesAThirdPlusOne) {
  struct Case {
    const char* what;
    Cell cell;
    bool doubleDamage;
    int left;  // -1 cleared
  } cases[] = {
      {"10 takes 4 hits", {id(0, 3), 1, 0, 10}, false, 6},
      {"with double damage 8", {id(0, 3), 1, 0, 10}, true, 2},
      {"1 is cleared", {id(0, 3), 1, 0, 1}, false, -1},
      {"a triangle of 30 takes 11", {id(0, 3), 1, 2, 30}, false, 19},
      {"a closed lock keeps its count", {id(0, 3), 1, 5, 10, false}, false, 10},
  };
  for (const Case& c : cases) {
    // The second brick stands in row 11, still waiting above the play area, and has to come
    // through every case with its full 10.
    start({c.cell, {id(11, 3), 1, 0, 10}});
    if (c.doubleDamage) gp::send(gp::ev::DOWNMENUE_ELIMATEEFF2);
    gp::send(gp::ev::DOWNMENUE_LIMATE20);
    if (c.left < 0) {
      EXPECT_TRUE(cleared(0, 3)) << c.what;
    } else {
      EXPECT_EQ(num(0, 3), c.left) << c.what;
    }
    EXPECT_EQ(num(11, 3), 10) << c.what << ": a waiting row is not touched";
    frames(1);
  }
}

TEST_F(ToolsTest, WeakeningShowsItsEffectOncePerBrickAndReplaysIt) {
  start({{id(0, 0), 1, 0, 30}});
  gp::send(gp::ev::DOWNMENUE_LIMATE20);
  ZhangAiWu* z = item<ZhangAiWu>(0, 0);
  eng::Node* fx = eng::lock(z->dizhenGO);
  // Has to stop the test, since fx is dereferenced right below.
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), z->node());
  EXPECT_EQ(fx->localPosition(), (eng::Vec3{0, 0, 0}));
  auto* ring = fx->findChildDirect("Ring")->getComponent<eng::Image>();
  frames(60);
  EXPECT_FLOAT_EQ(ring->color().a, 0) << "played out";
  // Hiding and showing the brick (a reveal, the pool) does not replay it.
  z->node()->setActive(false);
  z->node()->setActive(true);
  frames(2);
  EXPECT_FLOAT_EQ(ring->color().a, 0);
  gp::send(gp::ev::DOWNMENUE_LIMATE20);
  frames(2);
  EXPECT_GT(ring->color().a, 0.5f) << "the second use plays the same effect again";
  // Counts the effect nodes under the brick after two uses; a second one would mean the tool added
  // a new effect instead of restarting the first.
  int effects = 0;
  for (const auto& ch : z->node()->children()) effects += ch->getComponent<QuakeBurst>() != nullptr;
  EXPECT_EQ(effects, 1);
  // The second use works from the reduced count: 30 / 3 + 1 = 11 leaves 19, then 19 / 3 + 1 = 7
  // leaves 12.
  EXPECT_EQ(num(0, 0), 30 - 11 - 7) << "30 - 11, then 19 - 7";
}

// Each case lists the cells to place, the slots that must be empty afterwards and one brick in a
// higher row that must not lose a hit.
TEST_F(ToolsTest, BottomRowToolClearsTheLowestRowWithABrickOnly) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    std::vector<std::pair<int, int>> gone;
    std::pair<int, int> kept;  // a brick of count 9 that stays
  } cases[] = {
      {"row 0", {{id(0, 0), 1, 0, 40}, {id(0, 4), 1, 7, 3, true}, {id(1, 0), 1, 0, 9}}, {{0, 0}, {0, 4}}, {1, 0}},
      {"lowest occupied is row 2", {{id(2, 1), 1, 0, 9}, {id(3, 1), 1, 0, 9}}, {{2, 1}}, {3, 1}},
      // A row of items only is passed over: the tool clears bricks, never nothing.
      {"only an item in the lowest row",
       {{id(0, 2), 2, 2, 0}, {id(1, 2), 1, 0, 5}, {id(2, 2), 1, 0, 9}},
       {{1, 2}},
       {2, 2}},
  };
  for (const Case& c : cases) {
    start(c.cells);
    // Cleared after start, so that the count below holds only events sent by the tool itself.
    boardEvents.names.clear();
    gp::send(gp::ev::DOWNMENUE_LIMATELINE);
    for (auto [r, col] : c.gone) EXPECT_TRUE(cleared(r, col)) << c.what << " " << r << "," << col;
    EXPECT_EQ(num(c.kept.first, c.kept.second), 9) << c.what;
    for (const Cell& cell : c.cells)
      if (cell.type == 2) {
        EXPECT_NE(board->cell(level::row(cell.id), level::column(cell.id)), nullptr) << c.what << ": items stay";
      }
    // Clearing the row also takes the danger warning down, and does so once however many bricks
    // went.
    EXPECT_EQ(boardEvents.count(gp::ev::HIDE_PLAY_DANGER), 1) << c.what;
    frames(1);
  }
}

TEST_F(ToolsTest, ReviveClearsTheLowestOccupiedRowAndTheThreeAbove) {
  // nums is the total of Num lines. Starting at row 0 each of Num:0 to Num:3 is written once,
  // which makes 4. Starting at row 2, Num:0 is written for rows 0, 1 and 2, which makes 6.
  struct Case {
    const char* what;
    int firstRow;
    int nums;  // log lines written
  } cases[] = {{"rows 0 to 4 occupied", 0, 4}, {"rows 2 to 6 occupied", 2, 6}};
  for (const Case& c : cases) {
    std::vector<Cell> cells;
    // Places five bricks on a diagonal, one per row and each in its own column, so the fifth shows
    // that clearing stops after four rows.
    for (int r = c.firstRow; r < c.firstRow + 5; ++r) cells.push_back({id(r, r), 1, 0, 7});
    cells.push_back({id(c.firstRow + 1, 9), 1, 5, 7, false});  // closed lock inside the cleared rows
    start(cells);
    lines.clear();
    boardEvents.names.clear();
    gp::send(gp::ev::FUHUO_BOMB3);
    for (int r = c.firstRow; r < c.firstRow + 4; ++r) EXPECT_TRUE(cleared(r, r)) << c.what << " row " << r;
    EXPECT_EQ(num(c.firstRow + 4, c.firstRow + 4), 7) << c.what << ": the fifth row is left";
    EXPECT_EQ(num(c.firstRow + 1, 9), 7) << c.what << ": a closed lock keeps its count";
    EXPECT_EQ(boardEvents.count(gp::ev::HIDE_PLAY_DANGER), 1);
    for (const char* t : {"Num:1", "Num:2", "Num:3"}) EXPECT_EQ(logged(t), 1) << c.what << " " << t;
    // Taking away the three lines Num:1 to Num:3 leaves the Num:0 lines: 1 in the first case, 3 in
    // the second.
    EXPECT_EQ(logged("Num:0"), c.nums - 3) << c.what << ": empty rows below and the first occupied one";
    frames(1);
  }
}

TEST_F(ToolsTest, DoubleDamageCoversEveryRowUntilTheNextReveal) {
  // The rows are chosen to cover the bottom of the board, the waiting rows and the rows near the
  // top of the grid.
  start({{id(0, 0), 1, 0, 10}, {id(11, 0), 1, 0, 10}, {id(20, 5), 1, 0, 10}, {id(22, 1), 1, 0, 10}});
  gp::send(gp::ev::DOWNMENUE_ELIMATEEFF2);
  for (auto [r, c] : {std::pair{0, 0}, {11, 0}, {20, 5}, {22, 1}})
    EXPECT_EQ(item<ZhangAiWu>(r, c)->effectHitNum, 2) << r << "," << c;
  nextTurn();
  // The turn moves the upper bricks down a row, so those placed in rows 11 and 20 are looked up in
  // 10 and 19, while the one in row 0 is still there.
  for (auto [r, c] : {std::pair{0, 0}, {10, 0}, {19, 5}})
    EXPECT_EQ(item<ZhangAiWu>(r, c)->effectHitNum, 1) << "reset by the reveal " << r << "," << c;
}

TEST_F(ToolsTest, RowLaserTakesTheFirstRowHoldingItsLabel) {
  // Two bricks share row label 4; the upper one was held back by a fixed cell below it, so
  // they stand in grid rows 2 and 3. Only the lower row is hit.
  start({{id(2, 0), 1, 0, 5}, {id(2, 1), 1, 6, 5}, {id(3, 1), 1, 0, 5}});
  // A brick's row label is separate from the grid row it stands in, so the test sets the labels by
  // hand to get the same label in two grid rows.
  item<EnemyArray>(2, 0)->row = 4;
  item<EnemyArray>(3, 1)->row = 4;
  // The fields are the kind of area effect, the row label and the column. Column 7 is empty here,
  // and the brick in column 0 is hit all the same, because the laser covers the whole row.
  gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, EnemyData{1, 4, 7});
  EXPECT_EQ(num(2, 0), 4);
  EXPECT_EQ(num(3, 1), 5);
  EXPECT_EQ(num(2, 1), 5) << "the fixed brick has another label";
}

TEST_F(ToolsTest, ClosedLocksKeepTheirCountUnderEveryTool) {
  // A closed open/close brick at row 1, column 5 (labels: row 11, column 5), a bomb beside it.
  const std::vector<Cell> cells{{id(1, 5), 1, 5, 10, false}, {id(1, 6), 1, 9, 1}};
  // Each tool is wrapped in a function so that all of them run through the same steps on a fresh
  // board. For the laser event the first field picks the shape: 0 column, 1 row, 2 cross, 3 bomb.
  struct Case {
    const char* what;
    std::function<void()> use;
  } cases[] = {
      {"weakening", [] { gp::send(gp::ev::DOWNMENUE_LIMATE20); }},
      {"bottom row", [] { gp::send(gp::ev::DOWNMENUE_LIMATELINE); }},
      {"revive", [] { gp::send(gp::ev::FUHUO_BOMB3); }},
      {"column laser",
       [] {
         gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, EnemyData{0, 11, 5});
       }},
      {"row laser",
       [] {
         gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, EnemyData{1, 11, 5});
       }},
      {"cross laser",
       [] {
         gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, EnemyData{2, 11, 5});
       }},
      {"bomb next to it",
       [] {
         gp::send<EnemyData>(gp::ev::GAME_DAOJU_SHEXIAN, EnemyData{3, 11, 6});
       }},
  };
  for (const Case& c : cases) {
    start(cells);
    // If the lock started open, losing count would be correct and the check below would prove
    // nothing.
    ASSERT_FALSE(item<LockLock>(1, 5)->GetOpen());
    // Double damage is switched on first, so each tool is tried in its strongest form and the
    // count must still be 10.
    gp::send(gp::ev::DOWNMENUE_ELIMATEEFF2);
    c.use();
    EXPECT_EQ(num(1, 5), 10) << c.what;
    frames(1);
  }
}

// A muzzle at x 0 or to the right puts the blocks on the left half; any negative x, even -0.5,
// puts them on the right.
TEST_F(ToolsTest, IronBlocksStandOnTheHalfAwayFromTheMuzzleForOneTurn) {
  eng::Node* n = scene().createChild("BottomIronBox");
  n->addComponent<BottomIronBox>();
  frames(1);
  struct Case {
    float muzzleX;
    std::vector<float> xs;
  } cases[] = {
      {0, {-329, -268, -207, -146, -85}}, {120, {-329, -268, -207, -146, -85}}, {-0.5f, {329, 268, 207, 146, 85}}};
  for (const Case& c : cases) {
    // The side is chosen from the muzzle position when the event arrives, so the position must be
    // set before sending it.
    gp::module<BallFindWayModule>().shootPos = {c.muzzleX, 0};
    gp::send(gp::ev::DOWNMENUE_ADDIRON5);
    std::vector<float> xs;
    for (const auto& ch : n->children()) {
      xs.push_back(ch->localPosition().x);
      EXPECT_FLOAT_EQ(ch->localPosition().y, 31);
      EXPECT_EQ(ch->getComponent<TiggerBox>() != nullptr, true) << "made from the iron block's template";
    }
    // Comparing whole vectors checks the number of blocks and their order as well: five of them,
    // from the outer edge inward, 61 apart.
    EXPECT_EQ(xs, c.xs) << "muzzle x " << c.muzzleX;
    // The blocks must be gone before the next case, or its list of positions would include them.
    gp::send(gp::ev::GAME_SHOOP_START);
    frames(1);
    EXPECT_TRUE(n->children().empty()) << "gone at the next turn start";
  }
}

}  // namespace
