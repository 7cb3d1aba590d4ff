// A volley in a real physics world: pacing, the return to the floor, the speed-up, the recall
// and the end of the turn.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/physics.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/turn_clock.h"
#include "gameplay_fixture.h"

namespace {

class FlightTest : public GameplayTest {
 protected:
  static constexpr float kFloorY = -420;

  void SetUp() override {
    GameplayTest::SetUp();
    auto& physics = *eng::Physics::get();
    physics.setLayerCollision(9, 9, false);
    content::registerBalls();
    wall({-410, 0}, {100, 2400});
    wall({410, 0}, {100, 2400});
    wall({0, 522}, {1000, 100});
    eng::Node* floor = scene().createChild("BallFindWay");
    floor->setLocalPosition(0, kFloorY);
    auto* fc = floor->addComponent<eng::BoxCollider>(eng::Vec2{720, 60});
    fc->setOffset({0, -30});
    fc->setTrigger(true);
    way = floor->addComponent<BallFindWay>();
    eng::Node* launcher = scene().createChild("BallBox");
    launcher->setLocalPosition(0, kFloorY);
    box = launcher->addComponent<BallBox>();
    box->balls = launcher->createChild("balls");
    for (auto* e : {&gp::ev::GAME_SHOOP_START, &gp::ev::SHOW_PLAY_MENU}) log.listen(*e);
    log.listenInt(gp::ev::GAME_QUICKBG);
    counts.on<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, [this](std::vector<int> l) { kinds.push_back(l); });
    frames(1);
  }
  void wall(eng::Vec2 at, eng::Vec2 size) {
    eng::Node* n = scene().createChild("Wall");
    n->setTag("Wall");
    n->setLocalPosition(at.x, at.y);
    n->addComponent<eng::BoxCollider>(size)->setMaterial(eng::PhysicsMaterial::bouncy());
  }
  int inState(BallState s) const {
    int n = 0;
    for (size_t i = 0; i < box->allBalls.size(); ++i) n += box->ball(i) && box->ball(i)->state == s;
    return n;
  }
  /// Runs frames until the turn ends (at most `limit`); returns the frames it took, or -1.
  int untilTurnEnd(int limit) {
    const int before = log.count(gp::ev::GAME_SHOOP_START);
    for (int f = 1; f <= limit; ++f) {
      frames(1);
      if (log.count(gp::ev::GAME_SHOOP_START) > before) return f;
    }
    return -1;
  }
  void fire(float deg) {
    const float a = deg * 3.14159265f / 180;
    gp::send<eng::Vec2>(gp::ev::GAME_BALL_FORCE, {std::cos(a) * 10, std::sin(a) * 10});
  }

  BallFindWay* way = nullptr;
  BallBox* box = nullptr;
  EventLog log;
  gp::Listeners counts;
  std::vector<std::vector<int>> kinds;
};

TEST_F(FlightTest, OneBallPerFrameAndTheTurnEndsWhenAllAreBack) {
  gp::send<int>(gp::ev::GAME_CREATE_BALL, 50);
  ASSERT_EQ(box->allBalls.size(), 50u);
  EXPECT_EQ(kinds.back(), (std::vector<int>{1, 50}));
  fire(60);
  int prev = 0, framesToFire = 0;
  // The limit of 400 frames keeps a launcher that stops firing from hanging the test.
  while (inState(BallState::Ready) > 0 && framesToFire < 400) {
    frames(1);
    ++framesToFire;
    const int out = 50 - inState(BallState::Ready);
    EXPECT_LE(out - prev, 1) << "at most one ball leaves per frame";
    prev = out;
  }
  // More than 0.05 s of game time between two balls: every third or fourth frame at 60 fps.
  EXPECT_GE(framesToFire, 150);
  // 50 balls at three or four frames each take 150 to 200 frames.
  EXPECT_LE(framesToFire, 200);
  ASSERT_GT(untilTurnEnd(3000), 0);
  EXPECT_EQ(inState(BallState::Ready), 50) << "the next turn readies every ball";
  EXPECT_EQ(way->addNum, 50);
  EXPECT_EQ(eng::Time::timeScale(), 1);
  // Every ball waits at the muzzle the first one fixed, on the floor line.
  auto& m = gp::module<BallFindWayModule>();
  EXPECT_TRUE(m.IsShoot());
  for (size_t i = 0; i < box->allBalls.size(); ++i) {
    const eng::Vec2 p = box->ball(i)->node()->worldPosition().xy();
    EXPECT_NEAR(p.x, m.GetWordShootPos().x, 0.5f) << "ball " << i;
    EXPECT_NEAR(p.y, kFloorY, 0.5f) << "ball " << i;
  }
  EXPECT_NEAR(m.getShootPos().x, m.GetWordShootPos().x, 0.5f) << "launcher space is world space shifted in y";
  // The whole sequence is compared, so an extra, missing or swapped event fails too. The speed-up
  // comes before the turn start, and its end is announced after the menu.
  EXPECT_EQ(log.names, (std::vector<std::string>{"GAME_QUICKBG:1", gp::ev::GAME_SHOOP_START, gp::ev::SHOW_PLAY_MENU,
                                                 "GAME_QUICKBG:2"}));
}

// No balls are made here: the total is written into the module and OnCount() is called by hand
// once for each returning ball. The threshold is total * 4 / 5, so 40 of 50 and 48 of 60.
TEST_F(FlightTest, DoubleSpeedFromTheFortiethOfFiftyAndTheFortyEighthOfSixty) {
  for (int total : {50, 60}) {
    auto& m = gp::module<BallBoxModule>();
    m.curBallNums = total;
    m.curAddBallNums = 0;
    gp::send<eng::Vec2>(gp::ev::GAME_BALL_FORCE, {0, 1});
    // Emptied after firing, so that the checks below see only what this round's counting sends.
    log.names.clear();
    const int fast = total * 4 / 5;
    for (int i = 1; i <= total; ++i) {
      way->OnCount();
      if (i == fast - 1) {
        EXPECT_EQ(eng::Time::timeScale(), 1) << total << ": not at " << i;
      }
      if (i == fast) {
        EXPECT_EQ(eng::Time::timeScale(), 2) << total << ": at " << i;
      }
      if (i == total - 1) {
        EXPECT_EQ(log.count(gp::ev::GAME_SHOOP_START), 0) << "not before the last ball";
      }
    }
    // The last ball also puts the time scale back to 1, which the next round's first check relies
    // on.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(log.count(gp::ev::GAME_SHOOP_START), 1);
    EXPECT_EQ(log.count("GAME_QUICKBG:1"), 1);
  }
}

// The recall comes while some balls are out and others still wait; the two ASSERT lines make sure
// of that, or the test would miss the mixed case.
TEST_F(FlightTest, RecallDuringTheVolleyEndsTheTurn) {
  gp::send<int>(gp::ev::GAME_CREATE_BALL, 50);
  fire(75);
  frames(30);
  const int fired = 50 - inState(BallState::Ready);
  ASSERT_GT(fired, 3);
  ASSERT_LT(fired, 50);
  gp::send(gp::ev::GAME_ALLBALL_BACK);
  EXPECT_FALSE(box->isShooting);
  frames(5);
  // Five frames after the recall, no ball may be left in a state other than these four, so none is
  // still in Battle.
  EXPECT_EQ(
      50 - inState(BallState::Ready) - inState(BallState::BACK) - inState(BallState::SLEEP) - inState(BallState::Bore),
      0);
  ASSERT_GT(untilTurnEnd(600), 0) << "unfired balls are collected too";
  EXPECT_EQ(way->addNum, 50);
}

TEST_F(FlightTest, ABallBouncingStraightUpAndDownIsTippedOffItsLine) {
  // An iron block never breaks: straight above it a ball would bounce between it and the
  // ceiling for ever.
  wall({0, 200}, {62, 62});
  gp::send<int>(gp::ev::GAME_CREATE_BALL, 1);
  BallMove* b = box->ball(0);
  ASSERT_NE(b, nullptr);
  // The ball is put into flight by hand, without the launcher. As a trigger it would pass through
  // the block and the ceiling, so that is switched off.
  b->state = BallState::Battle;
  b->collider()->setTrigger(false);
  // The block's top is at 200 + 31 = 231 and the ceiling at 472, so the ball starts between them
  // with no sideways speed at all.
  b->node()->setWorldPosition({0, 300, 0});
  b->body()->setVelocity({0, 600});
  int f = 0;
  // The block's underside is at 169, so a ball below 150 must have got past it.
  while (f < 1200 && b->node()->worldPosition().y > 150) {
    frames(1);
    ++f;
  }
  EXPECT_LT(f, 1200) << "the ball got off the line above the block";
  EXPECT_NEAR(b->body()->velocity().length(), 600, 1) << "at the same speed";
}

TEST_F(FlightTest, ABallLoopingAmongWallsAloneIsTurnedEveryThirtyBounces) {
  // A closed box of walls over the floor: at 45 degrees every bounce keeps the angle, and
  // nothing but the rule would ever change it.
  wall({0, -300}, {1000, 100});
  gp::send<int>(gp::ev::GAME_CREATE_BALL, 1);
  BallMove* b = box->ball(0);
  ASSERT_NE(b, nullptr);
  b->state = BallState::Battle;
  b->collider()->setTrigger(false);
  b->node()->setWorldPosition({0, 0, 0});
  b->body()->setVelocity({800, 800});
  struct Turn {
    int bounces;
    float ratio;  // |vy| / |vx| after the turn
  };
  std::vector<Turn> turns;
  int bounces = 0;
  eng::Vec2 last = b->body()->velocity();
  for (int f = 0; f < 6000 && turns.size() < 3; ++f) {
    frames(1);
    const eng::Vec2 v = b->body()->velocity();
    if ((v.x > 0) != (last.x > 0) || (v.y > 0) != (last.y > 0)) ++bounces;
    if (std::fabs(std::fabs(v.y) / std::fabs(v.x) - std::fabs(last.y) / std::fabs(last.x)) > 1e-3f)
      turns.push_back({bounces, std::fabs(v.y) / std::fabs(v.x)});
    last = v;
  }
  ASSERT_EQ(turns.size(), 3u) << "the ball was turned again and again";
  for (size_t i = 0; i < turns.size(); ++i) {
    SCOPED_TRACE(i);
    // A corner counts twice in a frame, so the count seen here may run a bounce behind.
    EXPECT_NEAR(turns[i].bounces, BallMove::kWallBounces * static_cast<int>(i + 1), 2 * static_cast<int>(i + 1));
    EXPECT_NEAR(b->body()->velocity().length(), std::sqrt(2.0f) * 800, 1) << "at the same speed";
  }
  EXPECT_NE(turns[0].ratio, 1.0f);
}

TEST_F(FlightTest, SkinChangeInFlightOnlyRefreshesThePictures) {
  gp::send<int>(gp::ev::GAME_CREATE_BALL, 20);
  fire(50);
  frames(40);
  const int battle = inState(BallState::Battle);
  ASSERT_GT(battle, 0);
  // No frame runs between the two counts, so any difference could come only from this event.
  gp::send(gp::ev::BALLCHANGE);
  EXPECT_EQ(inState(BallState::Battle), battle);
  EXPECT_GT(untilTurnEnd(3000), 0);
}

// GAME_ADD_BALL raises the total at once, while GAME_LIT_ADD_BALL is held back until OnShoot()
// runs, which is called directly here.
TEST_F(FlightTest, ExtraBallsJoinAtOnceOrAtTheNextTurn) {
  gp::send<int>(gp::ev::GAME_CREATE_BALL, 50);
  gp::send<int>(gp::ev::GAME_ADD_BALL, 10);
  EXPECT_EQ(box->total(), 60);
  EXPECT_EQ(kinds.back(), (std::vector<int>{1, 60}));
  gp::send<int>(gp::ev::GAME_LIT_ADD_BALL, 1);
  EXPECT_EQ(box->total(), 60) << "an earned ball waits for the next turn";
  box->OnShoot();
  EXPECT_EQ(box->total(), 61);
  EXPECT_EQ(box->allBalls.size(), 61u);

  // A negative number is refused; a huge one stops at the launcher's limit.
  gp::send<int>(gp::ev::GAME_ADD_BALL, -50);
  EXPECT_EQ(box->total(), 61);
  gp::send<int>(gp::ev::GAME_ADD_BALL, 1000000);
  EXPECT_EQ(box->total(), BallBox::kMaxBalls);
  EXPECT_EQ(box->allBalls.size(), static_cast<size_t>(BallBox::kMaxBalls));
  // At the limit even a single ball more is dropped.
  gp::send<int>(gp::ev::GAME_ADD_BALL, 1);
  EXPECT_EQ(box->total(), BallBox::kMaxBalls);
}

/// Which ball touched which brick where, frame by frame, and where every ball ended.
struct HitJournal : eng::Component, eng::ContactListener {
  // Both pointers are borrowed from the running volley and must be set before the first contact,
  // as they are used without a check.
  std::vector<std::string>* out = nullptr;
  int* frame = nullptr;
  void onCollisionEnter(const eng::Collision& c) override {
    char buf[160];
    // %a writes the floats in hexadecimal without rounding, so even a difference in the last bit
    // shows up in the journal.
    std::snprintf(buf, sizeof buf, "%d %s %a %a %a %a", *frame, node()->name().c_str(), c.point.x, c.point.y,
                  c.relativeVelocity.x, c.relativeVelocity.y);
    out->push_back(buf);
  }
};

TEST_F(FlightTest, WaitingBallsBounceAndHitExactlyAsBallsSimulatedFromTheStart) {
  // The launcher's balls wait outside Box2D until they are fired; the same volley with every
  // ball in Box2D from the start (as before waiting existed) must bounce and hit identically.
  auto volley = [this](bool waiting) {
    std::vector<std::string> journal;
    int frame = 0;
    const eng::Vec2 bricks[] = {{-200, 100}, {0, 220}, {150, 40}, {260, 300}, {-120, 360}, {90, -120}};
    for (size_t i = 0; i < std::size(bricks); ++i) {
      eng::Node* n = scene().createChild("brick" + std::to_string(i));
      n->setLocalPosition(bricks[i].x, bricks[i].y);
      n->addComponent<eng::BoxCollider>(eng::Vec2{64, 64});
      auto* j = n->addComponent<HitJournal>();
      j->out = &journal;
      j->frame = &frame;
    }
    gp::send<int>(gp::ev::GAME_CREATE_BALL, 40);
    for (size_t i = 0; i < box->allBalls.size(); ++i) {
      auto* rb = box->ball(i)->body();
      EXPECT_TRUE(rb->waiting());
      // The only difference between the two runs; all the rest of the set-up must stay the same.
      if (!waiting) rb->setWaiting(false);
    }
    const int turns = log.count(gp::ev::GAME_SHOOP_START);
    fire(58);
    // The journal entries read this same counter through their pointer, so each hit carries the
    // number of the frame it fell in.
    for (; frame < 4000 && log.count(gp::ev::GAME_SHOOP_START) == turns; ++frame) frames(1);
    EXPECT_EQ(log.count(gp::ev::GAME_SHOOP_START), turns + 1) << "the turn ends";
    char buf[96];
    for (size_t i = 0; i < box->allBalls.size(); ++i) {
      const eng::Vec2 p = box->ball(i)->node()->worldPosition().xy();
      std::snprintf(buf, sizeof buf, "end %zu %a %a %s", i, p.x, p.y, ballStateName(box->ball(i)->state));
      journal.push_back(buf);
    }
    journal.push_back("frames " + std::to_string(frame));
    return journal;
  };
  const std::vector<std::string> waited = volley(true);
  // The first volley's bricks still point at its local variables, which are gone by now, so no
  // frame may run before this world is dropped. The second volley then starts from an equally
  // fresh one.
  TearDown();
  SetUp();
  const std::vector<std::string> simulated = volley(false);
  // Each journal ends with 40 ball lines and one frame line, so more than 60 entries means at
  // least 20 hits. Two journals without hits would match and prove nothing.
  ASSERT_GT(waited.size(), 60u) << "the balls hit the bricks";
  EXPECT_EQ(waited, simulated);
}

}  // namespace

namespace {

TEST_F(FlightTest, TriangleBrickDeflectsAlongItsLongSide) {
  // A ball falling straight onto a triangle whose right angle is at the bottom-left meets
  // the slope and leaves to the right; it still costs the brick one hit.
  eng::Node* brick = scene().addChild(eng::World::get().instantiate("Prefabs/Type1/type_1_1"));
  brick->setLocalPosition(0, 0);
  brick->getComponent<ZhangAiWu>()->setNum(5);
  eng::Node* ball = scene().addChild(eng::World::get().instantiate("Prefabs/ball 1"));
  // Slightly right of the middle and 150 above it; at 600 units per second, 30 frames leave ample
  // time to fall and bounce.
  ball->setLocalPosition(10, 150);
  auto* rb = ball->getComponent<eng::RigidBody>();
  rb->setVelocity({0, -600});
  frames(30);
  EXPECT_GT(rb->velocity().x, 300) << "off the slope to the right";
  EXPECT_EQ(brick->getComponent<itemMake>()->num, 4);
  EXPECT_THROW(eng::PolygonCollider({{0, 0}, {1, 1}}), eng::Error) << "two points are not a polygon";
}

}  // namespace

namespace {

// A ball flying exactly level would bounce between the side walls and never reach the floor.
// BallMove has to turn it to at least kMinSlope of its speed without changing that speed.
TEST_F(FlightTest, AFlatBallTiltsEnoughToComeBack) {
  eng::Node* ball = scene().addChild(eng::World::get().instantiate("Prefabs/ball 1"));
  ball->setLocalPosition(0, 0);
  ball->getComponent<BallMove>()->state = BallState::Battle;
  auto* rb = ball->getComponent<eng::RigidBody>();
  rb->setVelocity({1200, 0});
  frames(2);
  const eng::Vec2 v = rb->velocity();
  EXPECT_NEAR(v.length(), 1200, 1) << "the speed stays";
  // The absolute value is compared because the tilt may go up or down.
  EXPECT_NEAR(std::fabs(v.y), 1200 * BallMove::kMinSlope, 1);
  int frameCount = 0;
  // Leaving the Battle state is taken as the sign of having come back; the limit keeps a ball that
  // never does from hanging the test.
  while (ball->getComponent<BallMove>()->state == BallState::Battle && frameCount < 600) {
    frames(1);
    ++frameCount;
  }
  EXPECT_LT(frameCount, 600) << "it reaches the floor";
}

}  // namespace

namespace {

// The turn clock on game time: a volley that wears no brick down speeds up after 10 s, one
// step every 5 s up to four times, and is called home after 30 s; a hit that wears a brick
// down starts the clock again, and the end of the turn stops it.
TEST_F(FlightTest, AVolleyThatWearsNothingSpeedsUpThenIsCalledHome) {
  log.listen(gp::ev::GAME_ALLBALL_BACK);
  auto& m = gp::module<BallBoxModule>();
  m.curBallNums = 50;
  m.curAddBallNums = 0;
  // Game seconds since the shot at each change of speed, and at the recall.
  auto run = [&](float wearAt, float until) {
    log.names.clear();
    gp::send<eng::Vec2>(gp::ev::GAME_BALL_FORCE, {0, 1});
    std::vector<std::pair<float, float>> speeds;
    float t = 0, recall = -1, scale = eng::Time::timeScale();
    bool worn = false;
    while (t < until) {
      if (!worn && t >= wearAt) {
        turns::noteWear();
        worn = true;
      }
      frames(1);
      t += eng::Time::deltaTime();
      if (eng::Time::timeScale() != scale) speeds.push_back({t, scale = eng::Time::timeScale()});
      if (recall < 0 && log.count(gp::ev::GAME_ALLBALL_BACK) > 0) recall = t;
    }
    return std::make_pair(speeds, recall);
  };
  auto [speeds, recall] = run(1e9f, 31);
  ASSERT_EQ(speeds.size(), 3u);
  const float expected[][2] = {{10, 2}, {15, 3}, {20, 4}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(speeds[i].first, expected[i][0], 0.1f) << "step " << i;
    EXPECT_EQ(speeds[i].second, expected[i][1]) << "step " << i;
  }
  EXPECT_NEAR(recall, 30, 0.1f);
  EXPECT_EQ(log.count("GAME_QUICKBG:1"), 1) << "the speed-up indicator comes once";

  // The end of that turn: back to normal speed, and the clock waits for the next shot.
  for (int i = 0; i < 50; ++i) way->OnCount();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  log.names.clear();
  frames(60 * 40);
  EXPECT_EQ(log.count(gp::ev::GAME_ALLBALL_BACK), 0) << "no clock between turns";

  // A brick worn down at 8 s: the clock starts again there.
  auto [later, recall2] = run(8, 39);
  ASSERT_FALSE(later.empty());
  EXPECT_NEAR(later[0].first, 18, 0.1f);
  EXPECT_NEAR(recall2, 38, 0.1f);
  for (int i = 0; i < 50; ++i) way->OnCount();
}

}  // namespace
