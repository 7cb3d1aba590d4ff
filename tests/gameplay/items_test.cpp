// Item cells: lasers firing for every ball and leaving at the next turn start, the launcher,
// the extra ball.
#include <algorithm>
#include <set>

#include "items_fixture.h"

namespace {

// Cells used below: the laser at ID 259 (row 0, column 5, board (0, -320)); bricks above it
// in its column at IDs 248 (row 1) and 237 (row 2); a brick off the column at ID 221 (row 3,
// column 0).
constexpr int kLaserId = 259;

TEST_F(ItemsTest, ColumnLaserHitsItsColumnOncePerBallThatPasses) {
  struct Case {
    const char* what;
    bool doubleDamage;
    int left;
  } cases[] = {{"ten balls, ten hits", false, 40}, {"double damage, twenty hits", true, 30}};
  for (const Case& c : cases) {
    start({{kLaserId, 2, 2, 0}, {248, 1, 0, 50}, {237, 1, 0, 50}, {221, 1, 0, 50}});
    if (c.doubleDamage) gp::send(gp::ev::DOWNMENUE_ELIMATEEFF2);
    std::vector<eng::Node*> balls;
    for (int i = 0; i < 10; ++i) balls.push_back(ball({-60.0f - 20 * i, -320}, {600, 0}));
    frames(60);
    EXPECT_EQ(num(1, 5), c.left) << c.what;
    EXPECT_EQ(num(2, 5), c.left) << c.what;
    EXPECT_EQ(num(3, 0), 50) << c.what << ": a brick off the column is not hit";
    auto* laser = item<SheXianV>(0, 5);
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->trigger->isTrigger);
    EXPECT_EQ(laser->shownLines(), 0u) << c.what << ": every line played through and went idle";
    const size_t made = laser->lineItems.size();
    EXPECT_GE(made, 1u);
    // A second volley reuses the idle lines instead of making new ones.
    for (eng::Node* b : balls) b->destroy();
    for (int i = 0; i < 10; ++i) ball({-60.0f - 20 * i, -320}, {600, 0});
    frames(60);
    EXPECT_EQ(laser->lineItems.size(), made) << c.what;
    for (const auto& ch : board->node()->children()) ch->destroy();
    frames(1);
  }
}

TEST_F(ItemsTest, LineEffectsStandAcrossTheBoardThroughTheCell) {
  start({{kLaserId, 2, 5, 0}, {248, 1, 0, 5}, {258, 1, 0, 5}});
  auto* cross = item<SheXianX>(0, 5);
  ASSERT_NE(cross, nullptr);
  cross->onTriggerEnter(nullptr);
  EXPECT_EQ(num(1, 5), 4) << "the column";
  EXPECT_EQ(num(0, 4), 4) << "the row";
  ASSERT_EQ(cross->shownLines(), 2u);
  eng::Node* vertical = nullptr;
  eng::Node* horizontal = nullptr;
  // The beams live in the board's first child, so every cell and its count draws over them.
  eng::Node* boardNode = cross->node()->parent();
  ASSERT_FALSE(boardNode->children().empty());
  eng::Node* beams = boardNode->children().front().get();
  EXPECT_EQ(beams->name(), "Beams");
  for (const auto& ch : beams->children())
    if (auto* fx = ch->getComponent<LineEffect>()) (fx->vertical ? vertical : horizontal) = ch.get();
  ASSERT_TRUE(vertical && horizontal);
  const eng::Vec3 cell = cross->node()->localPosition();
  EXPECT_FLOAT_EQ(vertical->localPosition().x, cell.x) << "down the cell's column";
  EXPECT_FLOAT_EQ(vertical->localPosition().y + vertical->rectData().size.y / 2, boardNode->rectData().size.y / 2)
      << "from the board's top edge down, never over the score";
  EXPECT_FLOAT_EQ(vertical->localScale().y, 1);
  EXPECT_FLOAT_EQ(horizontal->localPosition().y, cell.y) << "along the cell's row";
  EXPECT_FLOAT_EQ(horizontal->localPosition().x, 0);
  frames(30);
  EXPECT_EQ(cross->shownLines(), 0u);
  EXPECT_FALSE(vertical->activeSelf()) << "a played line is hidden";
  EXPECT_EQ(cross->lineItems.size(), 1u);
  EXPECT_EQ(cross->lineHItems.size(), 1u);
}

TEST_F(ItemsTest, UsedLaserLeavesAtTheNextTurnStartAndItsCellIsEmptyForTheSinking) {
  // A laser that waited in the pool from an earlier level listened to turn starts before this
  // board did; the layout puts it behind the board again.
  const std::string path = "Prefabs/Type2/type_2_2";
  EnemyPool::GetInstance().CreateObj(1, path, path, nullptr);
  frames(1);
  start({{kLaserId, 2, 2, 0}, {248, 1, 0, 5}, {260, 2, 3, 0}});
  EXPECT_EQ(EnemyPool::GetInstance().GetObjCount(path), 0) << "the pooled laser was laid out";
  auto* used = item<SheXianV>(0, 5);
  auto* unused = item<SheXianH>(0, 6);
  ASSERT_TRUE(used && unused);
  used->onTriggerEnter(nullptr);
  nextTurn();
  EXPECT_TRUE(board->cell(0, 6) != nullptr) << "an unused laser stays";
  EXPECT_TRUE(used->isRecive);
  EXPECT_FALSE(used->trigger->isTrigger);
  EXPECT_EQ(EnemyPool::GetInstance().GetObjCount(path), 1) << "handed back to the pool";
  EXPECT_TRUE(board->isEmpty(1, 5));
  EXPECT_EQ(num(0, 5), 4) << "the brick above (hit once) sank into the emptied cell";
  // A pooled laser used again in a later level starts clean.
  start({{kLaserId, 2, 2, 0}});
  auto* again = item<SheXianV>(0, 5);
  EXPECT_EQ(again, used);
  EXPECT_FALSE(again->isRecive);
  EXPECT_FALSE(again->trigger->isTrigger);
}

// The turn start's order is the board's, not the event chain's: even with the board's handler
// added last, it first reveals and sinks (the used laser's cell reads as empty; the danger
// broadcast still finds the laser on the board) and only then tells its items, and the used
// launcher and laser leave.
TEST_F(ItemsTest, TheBoardTellsItsItemsOfTheTurnStartAfterRevealAndSinking) {
  start({{kLaserId, 2, 2, 0}, {248, 1, 0, 5}, {258, 2, 1, 0}});
  board->UnLoad();
  board->OnLoad();  // the board's turn-start handler now runs behind every other one
  auto* laser = item<SheXianV>(0, 5);
  auto* launcher = item<Fangshe>(0, 4);
  ASSERT_TRUE(laser && launcher);
  laser->onTriggerEnter(nullptr);
  launcher->trigger->isTrigger = true;  // a ball went through it
  std::vector<std::string> seen;
  gp::Listeners probe;
  probe.on(gp::ev::HIDE_PLAY_DANGER,
           [&] { seen.push_back(std::string("sinking, laser ") + (laser->isRecive ? "gone" : "on the board")); });
  nextTurn();
  EXPECT_EQ(seen, std::vector<std::string>{"sinking, laser on the board"});
  EXPECT_TRUE(laser->isRecive) << "the used laser left after the board's turn start";
  EXPECT_TRUE(launcher->isRecive);
  EXPECT_TRUE(launcher->node()->destroyed());
  EXPECT_TRUE(board->isEmpty(1, 5));
  EXPECT_EQ(num(0, 5), 4) << "the brick above (hit once) sank into the laser's cell";
  EXPECT_TRUE(board->isEmpty(0, 4)) << "the launcher's cell is free too";
}

TEST_F(ItemsTest, LauncherThrowsFlyingBallsUpwardsButNotRecalledOnes) {
  start({{kLaserId, 2, 1, 0}, {260, 2, 1, 0}});
  auto* launcher = item<Fangshe>(0, 5);
  ASSERT_NE(launcher, nullptr);
  const eng::NodeRef launcherNode = launcher->node()->weak();
  const std::vector<eng::Vec2> allowed{{0, 1000}, {1000, 1000}, {-1000, 1000}};
  std::set<float> xs;
  for (int i = 0; i < 30; ++i) {
    eng::Node* b = ball({0, -500}, {0, -1200});
    frames(1);
    launcher->onTriggerEnter(b->getComponent<eng::CircleCollider>());
    const eng::Vec2 v = b->getComponent<eng::RigidBody>()->velocity();
    EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), v) != allowed.end()) << v.x << "," << v.y;
    xs.insert(v.x);
    b->destroy();
  }
  EXPECT_EQ(xs.size(), 3u) << "all three directions come up";
  eng::Node* back = ball({0, -500}, {0, -1200}, true);
  frames(1);
  item<Fangshe>(0, 6)->onTriggerEnter(back->getComponent<eng::CircleCollider>());
  EXPECT_EQ(back->getComponent<eng::RigidBody>()->velocity(), (eng::Vec2{0, -1200})) << "a recalled ball flies on";
  EXPECT_TRUE(item<Fangshe>(0, 6)->trigger->isTrigger) << "but the launcher counts as used";
  nextTurn();
  frames(1);
  EXPECT_TRUE(board->isEmpty(0, 5));
  EXPECT_TRUE(board->isEmpty(0, 6));
  // The used launcher left the board: destroyed, or back in the pool as received.
  if (eng::Node* left = eng::lock(launcherNode)) {
    auto* f = left->getComponent<Fangshe>();
    EXPECT_TRUE(left->destroyed() || !f || f->isRecive);
  }
}

TEST_F(ItemsTest, ExtraBallCreditsOneBallOnceAfterItsDelayEvenAcrossATurnStart) {
  EventLog log;
  log.listenInt(gp::ev::GAME_LIT_ADD_BALL);
  start({{kLaserId, 2, 0, 0}, {248, 1, 0, 5}});
  auto* extra = item<CopyBall>(0, 5);
  ASSERT_NE(extra, nullptr);
  eng::NodeRef ref = extra->node()->weak();
  extra->onTriggerEnter(nullptr);
  extra->onTriggerEnter(nullptr);  // a second ball in the same flight
  EXPECT_FLOAT_EQ(extra->node()->localPosition().y, CopyBall::kDropY);
  frames(30);  // half a second, then the last ball lands
  nextTurn();
  EXPECT_TRUE(board->isEmpty(0, 5) || board->cell(0, 5) != extra->node()) << "emptied at the reveal";
  EXPECT_TRUE(log.names.empty()) << "not before 1.1 s";
  frames(40);
  EXPECT_EQ(log.names, (std::vector<std::string>{"GAME_LIT_ADD_BALL:1"}));
  EXPECT_EQ(eng::lock(ref), nullptr) << "the item removed itself";
  frames(120);
  EXPECT_EQ(log.names.size(), 1u);
}

}  // namespace
