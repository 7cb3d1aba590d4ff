// The board: level files, placement, reveal, sinking, danger, loss and the win.
#include "gameplay_fixture.h"

namespace {

// Small level files are written, loaded by a fresh `EnemyBox` and played turn by turn, while `log`
// records the danger, loss, win and score events in order. `onShowEvent` already performs the
// first turn start, so the first `nextTurn` is the second one. Cells are found by grid row and
// column and are 64 units apart. A win is reported only half a second after a turn start, so tests
// run frames before they look for it.
class BoardTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    for (auto* e : {&gp::ev::SHOW_PLAY_DANGER, &gp::ev::HIDE_PLAY_DANGER, &gp::ev::GAME_OVER_DAOJU, &gp::ev::GAME_WIN,
                    &gp::ev::GAME_SCORE_ADD})
      log.listen(*e);
  }
  /// Starts level n on a fresh board and runs the first frame.
  EnemyBox* start(int n) {
    board = makeBoard();
    // The board gets a frame to wake before it is asked to show a level.
    frames(1);
    board->onShowEvent(n);
    return board;
  }
  void nextTurn() { gp::send(gp::ev::GAME_SHOOP_START); }
  eng::Vec2 pos(int r, int c) const { return board->cell(r, c)->localPosition().xy(); }

  EnemyBox* board = nullptr;
  EventLog log;
};

TEST_F(BoardTest, CellsLandOnTheirRowAndColumn) {
  writeCells(1, {{264, 1, 0, 5}, {254, 1, 0, 5}, {144, 1, 0, 5}, {143, 1, 0, 5}, {1, 1, 0, 5}});
  start(1);
  // IDs count down from 264 in rows of 11: the row is (264 - ID) / 11 and the column is 10 less
  // the remainder. ID 143 gives 121, so row 11 and column 10. x is -320 + 64 * col and y is -320 +
  // 64 * row. The label row is the grid row less 6.
  struct Case {
    int row, col;
    eng::Vec2 at;
    bool shown;
    int labelRow;
  } cases[] = {{0, 10, {320, -320}, true, -6},
               {0, 0, {-320, -320}, true, -6},
               {10, 0, {-320, 320}, true, 4},
               {11, 10, {320, 384}, false, 5},
               {23, 0, {-320, 1152}, false, 17}};
  for (const Case& c : cases) {
    eng::Node* n = board->cell(c.row, c.col);
    ASSERT_NE(n, nullptr) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(n->localPosition().xy(), c.at) << "row " << c.row;
    EXPECT_EQ(n->activeSelf(), c.shown) << "row " << c.row;
    // The node bears its template path, which is also the key the pool counts it under.
    EXPECT_EQ(n->name(), "Prefabs/Type1/type_1_0");
    EXPECT_EQ(n->getComponent<EnemyArray>()->row, c.labelRow);
    EXPECT_EQ(n->getComponent<EnemyArray>()->col, c.col);
  }
  // ID 143 waits in row 11 and comes down into row 10 at the second turn start.
  nextTurn();
  ASSERT_NE(board->cell(10, 10), nullptr);
  EXPECT_TRUE(board->cell(10, 10)->activeSelf());
  EXPECT_EQ(pos(10, 10), eng::Vec2(320, 320));
  EXPECT_EQ(board->cell(10, 10)->getComponent<EnemyArray>()->row, 5) << "labels never change";
  EXPECT_EQ(board->cell(23, 0)->localPosition().y, 1152) << "rows 21 to 23 never sink";
}

TEST_F(BoardTest, ColumnsSinkAsStacksAndFixedCellsHold) {
  // Column 0: a brick in row 2 with a gap below. Column 1: a fixed brick in row 1 with a brick
  // on it. Column 2: an iron item (fixed) in row 0 with a brick on it.
  writeCells(1, {{232, 1, 0, 3}, {244, 1, 6, 3}, {233, 1, 0, 3}, {256, 2, 4, 0}, {245, 1, 0, 3}});
  start(1);
  nextTurn();
  // The brick goes from row 2 at y = -192 to row 1 at y = -256.
  EXPECT_EQ(board->cell(1, 0)->localPosition().y, -256) << "falls one row into the gap";
  EXPECT_EQ(board->cell(2, 0), nullptr);
  EXPECT_EQ(pos(1, 1), eng::Vec2(-256, -256)) << "the fixed brick stays";
  EXPECT_EQ(pos(2, 1), eng::Vec2(-256, -192)) << "and so does what rests on it";
  EXPECT_EQ(pos(0, 2), eng::Vec2(-192, -320));
  EXPECT_EQ(pos(1, 2), eng::Vec2(-192, -256));
  // Starting the level logged nothing, so this one event belongs to the second turn start. The
  // iron item in row 0 stays put and raises no danger.
  EXPECT_EQ(log.names, std::vector<std::string>{gp::ev::HIDE_PLAY_DANGER});
}

TEST_F(BoardTest, DangerThenLoss) {
  writeCells(1, {{260, 1, 0, 9}, {249, 1, 0, 9}});
  start(1);
  nextTurn();
  // The cell is still found as row 0; only its position moves down, from -320 to -384.
  EXPECT_EQ(board->cell(0, 6)->localPosition().y, -384) << "row 0 leaves the grid's home rows";
  EXPECT_EQ(board->cell(1, 6)->localPosition().y, -256) << "the cell above stops falling";
  EXPECT_EQ(log.names, std::vector<std::string>{gp::ev::SHOW_PLAY_DANGER});
  nextTurn();
  EXPECT_EQ(board->cell(0, 6)->localPosition().y, -448);
  EXPECT_EQ(log.names, (std::vector<std::string>{gp::ev::SHOW_PLAY_DANGER, gp::ev::GAME_OVER_DAOJU}))
      << "the loss replaces the danger event";
  // Longer than the half second a win report takes, so a win still pending would show up here.
  frames(60);
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "no win test after a loss";
  EXPECT_FALSE(board->isGameEnd);
}

TEST_F(BoardTest, EmptyBoardIsWonHalfASecondAfterTheSecondTurnStart) {
  writeCells(1, {});
  start(1);
  frames(60);
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "the first turn start runs no win test";
  nextTurn();
  // Counting 60 frames a second, 29 frames are about 0.483 s, and the two more below bring it to
  // about 0.517 s.
  frames(29);
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "not before 0.5 s";
  frames(2);
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 1);
  nextTurn();
  frames(40);
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 1) << "once per level";
}

TEST_F(BoardTest, WaitingRowsBlockTheWinAndComeDownOnePerTurn) {
  // Only an item waits in row 14: no brick is ever shown, yet the level is not won while it
  // waits in rows 11 to 20. Rows 21 to 23 do not count at all.
  writeCells(1, {{100, 2, 0, 0}, {5, 1, 0, 3}});
  start(1);
  // ID 100 is row 14, column 0. The three turn starts bring the item to rows 13, 12 and 11.
  for (int turn = 2; turn <= 4; ++turn) {
    nextTurn();
    frames(40);
    EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "turn " << turn;
  }
  EXPECT_NE(board->cell(11, 0), nullptr) << "row 14 came down three rows";
  EXPECT_FALSE(board->cell(11, 0)->activeSelf()) << "hidden in row 11 until the next reveal";
  nextTurn();
  frames(40);
  EXPECT_NE(board->cell(10, 0), nullptr);
  // The item in row 10 and the brick in row 23 are both still there, and neither holds the win
  // back.
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 1) << "nothing waits above the board any more";
}

TEST_F(BoardTest, ABrickHiddenInRowElevenKeepsTheLevelGoing) {
  // The only shown brick is cleared in the first turn; at the next turn start the brick of
  // row 12 comes down into row 11, hidden until the reveal after, and the level is not won
  // while it waits there.
  writeCells(1, {{210, 1, 0, 1}, {122, 1, 0, 2}});
  start(1);
  // The brick of ID 210, in row 4, has a count of 1, so a single hit clears it.
  board->cell(4, 0)->getComponent<ZhangAiWu>()->OnHitOnce();
  frames(2);
  nextTurn();
  frames(40);
  ASSERT_NE(board->cell(11, 0), nullptr);
  EXPECT_FALSE(board->cell(11, 0)->activeSelf());
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "a brick still waits in row 11";
  nextTurn();
  frames(40);
  ASSERT_NE(board->cell(10, 0), nullptr);
  EXPECT_TRUE(board->cell(10, 0)->activeSelf());
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "and now it is on the board";
}

TEST_F(BoardTest, LevelStartsAgainFromThePool) {
  writeCells(1, {{254, 1, 0, 4}, {255, 1, 3, 4}});
  start(1);
  eng::Node* first = board->cell(0, 0);
  // The same board is shown again, with no new board and no cleanup in between.
  board->onShowEvent(1);
  EXPECT_EQ(board->curShotTimes, 1);
  EXPECT_EQ(board->endL, 11);
  EXPECT_EQ(board->cell(0, 0), first) << "the cell went back to the pool and came out again";
  // Only one cell of this template was made, and it is in use again, so none is left in the pool.
  EXPECT_EQ(EnemyPool::GetInstance().GetObjCount("Prefabs/Type1/type_1_0"), 0);
}

TEST_F(BoardTest, BrokenLevelFilesGiveOneErrorAndABoardThatCannotBeWon) {
  struct Case {
    const char* name;
    const char* json;
    // A piece of text that the one error must contain.
    const char* says;
  } cases[] = {
      {"not json", "{\"Star\":[1,2,3], \"Stage\": [", "not valid JSON"},
      {"id out of range", R"({"Star":[1,2,3],"Stage":[{"ID":265,"type":1,"typeID":0,"num":1}]})", "265"},
      {"two stars", R"({"Star":[1,2],"Stage":[]})", "Star"},
      {"wrong kind", R"({"Star":[1,2,3],"Stage":[{"ID":"x"}]})", "Stage[0].ID"},
  };
  // Each case gets its own level number, 30 to 33, so the file name in the error proves which file
  // was read.
  int level = 30;
  for (const Case& c : cases) {
    writeLevel(level, c.json);
    // Cleared for each case, because exactly one error is expected from each file.
    errors.clear();
    board = makeBoard();
    frames(1);
    board->onShowEvent(level);
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << c.name << ": " << errors[0];
    EXPECT_NE(errors[0].find("Level_" + std::to_string(level) + "_cfg.json"), std::string::npos) << errors[0];
    // A refused file must leave no level record behind.
    EXPECT_FALSE(gp::module<EnemyBoxModule>().curGameCfg.has_value());
    ++level;
  }
  errors.clear();
  board->onShowEvent(99);  // no such file
  EXPECT_EQ(errors.size(), 1u);
  // With a valid but empty file this turn start would lead to a win after the same wait.
  nextTurn();
  frames(31);
  EXPECT_EQ(log.count(gp::ev::GAME_WIN), 0) << "a board without its level file is never won";
}

TEST_F(BoardTest, StarsFollowTheLevelRecord) {
  writeLevel(1, R"({"Stage":[],"Star":[100,250,400]})");
  auto& m = gp::module<EnemyBoxModule>();
  ASSERT_TRUE(m.loadGameConfigJson(1).has_value());
  // Star levels are numbered from 1, so 2 is the middle entry.
  EXPECT_EQ(m.getStarLevel(2), 250);
  struct {
    int score, stars;
  } cases[] = {{0, 0}, {99, 0}, {100, 1}, {399, 2}, {400, 3}, {9999, 3}};
  // The stars are the number of thresholds reached, and an exact hit counts: 99 gives 0, 100 gives
  // 1 and 399 gives 2.
  for (auto c : cases) EXPECT_EQ(m.getStar(c.score), c.stars) << c.score;
}

TEST(LevelGeometry, TemplatePathsAndColouredSprites) {
  // Type 3 borrows the brick of its shape, variant % 5: 7 gives shape 2.
  EXPECT_EQ(level::templatePath(3, 7), "Prefabs/Type1/type_1_2");
  // The sprite name holds variant / 5 and then variant % 5: 7 gives 1 and 2, 12 gives 2 and 2.
  EXPECT_EQ(level::colouredSprite(7), "UI/Brick/tq_brick_3_1_2");
  EXPECT_EQ(level::colouredSprite(12), "UI/Brick/tq_brick_3_2_2");
  EXPECT_EQ(level::templatePath(2, 3), "Prefabs/Type2/type_2_3");
  // Type 1 keeps its variant as it is, even above 4.
  EXPECT_EQ(level::templatePath(1, 10), "Prefabs/Type1/type_1_10");
  EXPECT_EQ(level::filePath(7), "Level/Level_7_cfg.json");
}

}  // namespace
