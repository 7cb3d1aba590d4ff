// Brick hits: counts, locks, the damage multiplier, bombs and the door leaves.
#include "gameplay_fixture.h"

namespace {

// Each test lays out level 1 through start(), then hits bricks directly with OnHitOnce() or sends
// a turn start, so no ball is involved. The log keeps growing through a test, so a test with
// several layouts has to compare counts before and after.
class BrickTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    log.listen(gp::ev::GAME_SCORE_ADD);
    for (auto* e : {&gp::ev::HIDE_PLAY_DANGER, &gp::ev::SHOW_PLAY_DANGER, &gp::ev::GAME_WIN}) log.listen(*e);
  }
  // Replaces the board of an earlier call, which lets one test run many layouts. The frame after
  // destroy() lets the old board go before the new one is made; pointers to its bricks must not be
  // used after that.
  EnemyBox* start(const std::vector<Cell>& cells) {
    if (board) {
      board->node()->destroy();
      frames(1);
    }
    writeCells(1, cells);
    board = makeBoard();
    frames(1);
    board->onShowEvent(1);
    return board;
  }
  /// The brick in a cell, also when it was cleared (destroyed) during this frame.
  ZhangAiWu* brick(int r, int c) {
    // The cells hold weak references, so a cell whose node is gone gives null. The raw pointer
    // does not keep the node alive and is good only while something else still owns it.
    eng::Node* n = board->enemys[r][c].lock().get();
    return n ? n->getComponent<ZhangAiWu>() : nullptr;
  }
  // Needs a brick in the cell: a null from brick() is not caught here.
  int num(int r, int c) { return brick(r, c)->itemMakeObj->num; }

  EnemyBox* board = nullptr;
  EventLog log;
};

// Each case puts one brick at ID 254, which is row 0, column 0. With double damage a count of 3
// goes to 3 - 2 = 1, and the next hit clears it. Cases that leave out the cell's fifth value get
// an open brick.
TEST_F(BrickTest, CountsLocksAndDoubleDamage) {
  struct Case {
    const char* what;
    Cell cell;
    bool twoTimes;
    std::vector<int> afterHits;  // count after each hit; -1 = cleared
  } cases[] = {
      {"plain 3", {254, 1, 0, 3}, false, {2, 1, -1}},
      {"double damage 3", {254, 1, 0, 3}, true, {1, -1}},
      {"count 0 clears on the first hit", {254, 1, 0, 0}, false, {-1}},
      {"open door brick", {254, 1, 10, 2, true}, false, {1, -1}},
      {"closed open/close brick keeps its count", {254, 1, 5, 2, false}, false, {2, 2, 2}},
      {"open plus/minus brick lowers", {254, 1, 7, 2, true}, false, {1, -1}},
      {"closed plus/minus brick ignores", {254, 1, 7, 2, false}, false, {2, 2}},
      {"coloured brick", {254, 3, 12, 2}, false, {1, -1}},
  };
  for (const Case& c : cases) {
    start({c.cell});
    ZhangAiWu* z = brick(0, 0);
    ASSERT_NE(z, nullptr) << c.what;
    if (c.twoTimes) z->SetEffectTwo();
    // The log is not emptied between cases, so only the difference counts.
    const int scoresBefore = log.count(gp::ev::GAME_SCORE_ADD);
    for (size_t i = 0; i < c.afterHits.size(); ++i) {
      z->OnHitOnce();
      if (c.afterHits[i] < 0) {
        // A cleared brick can still be read here because no frame has run since the hit. After
        // frames(1) below, only the board is asked.
        EXPECT_TRUE(z->GetRecive()) << c.what << " hit " << i;
        EXPECT_TRUE(z->node()->destroyed()) << c.what;
      } else {
        EXPECT_EQ(z->itemMakeObj->num, c.afterHits[i]) << c.what << " hit " << i;
      }
    }
    const bool cleared = c.afterHits.back() < 0;
    EXPECT_EQ(log.count(gp::ev::GAME_SCORE_ADD) - scoresBefore, cleared ? 1 : 0) << c.what;
    frames(1);
    EXPECT_EQ(board->isEmpty(0, 0), cleared) << c.what << ": a cleared brick's cell reads empty";
  }
}

// The two locks start in opposite states, so a single turn start checks opening and closing
// together.
TEST_F(BrickTest, LocksToggleAtEveryReveal) {
  start({{254, 1, 5, 4, true}, {255, 1, 7, 4, false}});
  auto* door = brick(0, 0)->curLock;
  auto* pm = brick(0, 1)->curLock;
  EXPECT_TRUE(door->GetOpen()) << "bOpen true: open in the first shown turn";
  EXPECT_FALSE(pm->GetOpen());
  EXPECT_FALSE(pm->GetZheng()) << "a plus/minus lock's sign follows its state";
  gp::send(gp::ev::GAME_SHOOP_START);
  EXPECT_FALSE(door->GetOpen());
  EXPECT_TRUE(door->GetZheng()) << "other locks keep the sign";
  EXPECT_TRUE(pm->GetOpen());
  EXPECT_TRUE(pm->GetZheng());
  ASSERT_NE(eng::lock(brick(0, 0)->openObject), nullptr) << "the door leaves are made once";
}

// The bricks have typeID 0, 2 and 9, and each must leave its own effect node under the board. The
// empty columns between them keep the blast of the bomb in column 4 off the other two.
TEST_F(BrickTest, ClearedBrickShowsItsBreakEffectFromThePool) {
  start({{254, 1, 0, 1}, {256, 1, 2, 1}, {258, 1, 9, 1}});
  brick(0, 0)->OnHitOnce();
  brick(0, 2)->OnHitOnce();
  brick(0, 4)->OnHitOnce();
  for (const char* fx : {"fangkuai", "sanjiao_suikuai04", "zhadanbaozha"}) {
    eng::Node* n = board->node()->findChildDirect(fx);
    ASSERT_NE(n, nullptr) << fx;
    EXPECT_TRUE(n->activeSelf());
  }
  EXPECT_EQ(board->node()->findChildDirect("fangkuai")->localPosition().xy(), eng::Vec2(-320, -320));
  // 2 * 51 + 2 = 104 frames, the last two to spare.
  frames(2 * 51 + 2);  // two framework seconds
  EXPECT_EQ(board->node()->findChildDirect("fangkuai"), nullptr) << "back in the pool";
  EXPECT_EQ(EnemyPool::GetInstance().GetObjCount("fangkuai"), 1);
}

TEST_F(BrickTest, BombsClearTheirNeighboursAndChain) {
  // Row 0: bomb (0,1) and bomb (0,2) side by side; bricks around them.
  //   row 1:  [5]  [5]  [5]  [5]
  //   row 0:  [9]  (B)  (B)  [9]
  // A locked (closed) brick at (1,4) keeps its count.
  start({{254, 1, 0, 9},
         {255, 1, 9, 1},
         {256, 1, 9, 7},
         {257, 1, 0, 9},
         {243, 1, 0, 5},
         {244, 1, 0, 5},
         {245, 1, 0, 5},
         {246, 1, 0, 5},
         {247, 1, 5, 5, false}});
  // One hit sets off everything. The bomb at (0,1) has count 1 and clears; its blast reaches
  // (0,0), (0,2), (1,0), (1,1) and (1,2). The bomb at (0,2) then goes off despite its count of 7
  // and reaches (0,1), (0,3), (1,1), (1,2) and (1,3). That makes 1 + 5 + 5 = 11 scored hits.
  brick(0, 1)->OnHitOnce();
  for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}})
    EXPECT_TRUE(brick(r, c)->GetRecive()) << r << "," << c;
  EXPECT_EQ(num(1, 4), 5) << "a closed lock ignores bomb hits";
  // Eight clears; the two bricks both blasts reach, and the first bomb (which the second
  // blast reaches), are hit again after they were cleared and score again.
  EXPECT_EQ(log.count(gp::ev::GAME_SCORE_ADD), 8 + 3);
  EXPECT_EQ(board->node()->findChildDirect("zhadanbaozha") != nullptr, true);
}

// No fixture is used, so widthFor() has to work on a KaiheAnim that belongs to no node.
TEST(KaiheAnimMath, LeafWidthUsesIntegerDivision) {
  KaiheAnim k;
  EXPECT_EQ(k.widthFor(50), 23);
  EXPECT_EQ(k.widthFor(99), 33);
  EXPECT_EQ(k.widthFor(1), 13);
}

}  // namespace

namespace {

// The bricks and their break effect as the game draws them.
using BrickLookTest = BrickTest;

}  // namespace

TEST_F(BrickLookTest, ShardsFlyInTheColourTheBrickHadWhenLaidOut) {
  // Guards the test itself: if both counts had the same colour, the shard check at the end could
  // not tell the laid-out colour from the worn one.
  ASSERT_NE(bricks::colourFor(6), bricks::colourFor(1)) << "worn down, a brick changes colour";
  start({{254, 1, 0, 6}});
  ZhangAiWu* z = brick(0, 0);
  const eng::Color shown = z->itemMakeObj->image->color();
  EXPECT_EQ(shown, bricks::colourFor(6));
  for (int i = 0; i < 6; ++i) z->OnHitOnce();
  eng::Node* fx = board->node()->findChildDirect("fangkuai");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->findChildDirect("Shard")->getComponent<eng::Image>()->color(), shown);
}

TEST_F(BrickLookTest, AShutLockBlinksWhenHitAndDoubleDamageTurnsCountsGold) {
  start({{254, 1, 5, 4, false}, {255, 1, 0, 4}});
  ZhangAiWu* lock = brick(0, 0);
  ASSERT_FALSE(lock->curLock->GetOpen());
  // Copied before the first hit, as the blink changes the image's colour.
  const eng::Color base = lock->itemMakeObj->image->color();
  lock->OnHitOnce();
  EXPECT_EQ(lock->itemMakeObj->num, 4) << "the shut lock soaks the hit";
  const eng::Color hit = lock->itemMakeObj->image->color();
  EXPECT_GT(hit.r + hit.g + hit.b, base.r + base.g + base.b) << "but blinks bright";
  // If the blink took its resting colour from the image at this moment, the brick would stay
  // bright.
  lock->OnHitOnce();  // a second hit during the blink settles on the same colour
  frames(30);
  EXPECT_EQ(lock->itemMakeObj->image->color(), base);

  ZhangAiWu* plain = brick(0, 1);
  const eng::Color white = plain->itemMakeObj->text->color();
  plain->SetEffectTwo();
  EXPECT_NE(plain->itemMakeObj->text->color(), white) << "double damage shows on the count";
  frames(30);
  EXPECT_FLOAT_EQ(plain->itemMakeObj->text->node()->localScale().x, 1);
  plain->ResetEffect();
  EXPECT_EQ(plain->itemMakeObj->text->color(), white);
}

// One or two digits keep size 26, then three, four and five digits give 21, 17 and 14. The closing
// 9 comes after 99999 to show that the size also grows back.
TEST_F(BrickLookTest, LongCountsShrinkToKeepAMargin) {
  start({{254, 1, 0, 7}});
  itemMake* im = brick(0, 0)->itemMakeObj;
  struct {
    int num;
    int size;
  } cases[] = {{7, 26}, {42, 26}, {420, 21}, {4200, 17}, {99999, 14}, {9, 26}};
  for (const auto& c : cases) {
    im->setNum(c.num);
    EXPECT_EQ(im->text->style().fontSize, c.size) << c.num;
  }
}

TEST_F(BrickTest, CountsStayOverDoorLeavesAndBars) {
  start({{254, 1, 10, 3, false}, {255, 1, 5, 3, false}, {256, 1, 10, 3, true}});
  for (int c = 0; c < 3; ++c) {
    ZhangAiWu* z = brick(0, c);
    // With the count as the only child, the next check would pass without proving anything.
    ASSERT_GT(z->node()->children().size(), 1u) << c << ": the door look was added";
    EXPECT_EQ(z->node()->children().back().get(), z->itemMakeObj->text->node()) << c << ": drawn last";
  }
  gp::send(gp::ev::GAME_SHOOP_START);  // every lock changes state, new looks are added
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(brick(0, c)->node()->children().back().get(), brick(0, c)->itemMakeObj->text->node()) << c;
}
