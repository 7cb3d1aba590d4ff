// The Box2D adapter: solid and trigger contacts, stay reporting, handlers that change the
// world, node <-> body sync, layers, kept speed and the closed-box flight.
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/error.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kBallRadius = 9;
constexpr float kBallSpeed = 1200;
constexpr int kBallLayer = 9;

/// Writes "node:event:other" for every callback it receives and runs `on` afterwards.
struct Recorder : Component, ContactListener {
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  std::function<void(const std::string& kind, Collider* other)> on;
  std::vector<Collision> collisions;

  void note(const std::string& kind, Collider* other) {
    log_->push_back(node()->name() + ":" + kind + ":" + (other ? other->node()->name() : "-"));
    if (on) on(kind, other);
  }
  void onCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    note("enter", c.other);
  }
  void onCollisionStay(const Collision& c) override { note("stay", c.other); }
  void onCollisionExit(const Collision& c) override { note("exit", c.other); }
  void onTriggerEnter(Collider* o) override { note("tenter", o); }
  void onTriggerStay(Collider* o) override { note("tstay", o); }
  void onTriggerExit(Collider* o) override { note("texit", o); }

 private:
  std::vector<std::string>* log_;
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    phys = &Physics::install();
  }

  /// A fast ball as the game makes it: bullet, bouncy, keeps its speed, on the ball layer.
  Node* ball(const std::string& name, Vec2 pos, Vec2 vel, bool record = true) {
    Node* n = scene().createChild(name);
    n->setLayer(kBallLayer);
    n->setLocalPosition(pos.x, pos.y);
    auto* rb = n->addComponent<RigidBody>(BodyType::Dynamic);
    rb->setBullet(true);
    rb->setFixedRotation(true);
    rb->setKeepSpeed(true);
    auto* c = n->addComponent<CircleCollider>(kBallRadius);
    c->setMaterial(PhysicsMaterial::bouncy());
    rb->setVelocity(vel);
    if (record) n->addComponent<Recorder>(&journal);
    return n;
  }

  /// A static box (wall, brick) without a RigidBody of its own.
  Node* box(const std::string& name, Vec2 pos, Vec2 size = {64, 64}, bool record = true) {
    Node* n = scene().createChild(name);
    n->setLocalPosition(pos.x, pos.y);
    n->addComponent<BoxCollider>(size);
    if (record) n->addComponent<Recorder>(&journal);
    return n;
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) phys->step(kDt);
  }

  int count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  static RigidBody* body(Node* n) { return n->getComponent<RigidBody>(); }

  Physics* phys = nullptr;
};

// ---------------------------------------------------------------- solid and trigger

TEST_F(PhysicsTest, SolidWallBouncesTheBallAndTriggerWallLetsItThrough) {
  struct Case {
    bool trigger;
    const char* ballSees;
    const char* wallSees;
    bool passesThrough;
  };
  for (const Case& k : {Case{false, "ball:enter:wall", "wall:enter:ball", false},
                        Case{true, "ball:tenter:wall", "wall:tenter:ball", true}}) {
    SCOPED_TRACE(k.trigger ? "trigger" : "solid");
    journal.clear();
    Node* wall = box("wall", {200, 0}, {64, 640});
    wall->getComponent<Collider>()->setTrigger(k.trigger);
    Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
    step(30);  // 0.5 s: 600 units of flight, the wall is 168 units away
    EXPECT_EQ(count(k.ballSees), 1);
    EXPECT_EQ(count(k.wallSees), 1);
    if (k.passesThrough) {
      EXPECT_GT(b->worldPosition().x, 232 + kBallRadius);
      EXPECT_EQ(count("ball:texit:wall"), 1);
      EXPECT_EQ(count("ball:enter:wall"), 0);
    } else {
      EXPECT_LT(b->worldPosition().x, 168 - kBallRadius + 1);
      EXPECT_NEAR(body(b)->velocity().x, -kBallSpeed, 0.5f);
      EXPECT_EQ(count("ball:tenter:wall"), 0);
      EXPECT_EQ(count("ball:exit:wall"), 1);
    }
    wall->destroy();
    b->destroy();
    World::get().endFrame();
  }
}

TEST_F(PhysicsTest, CollisionReportsPointNormalAndImpactVelocityToEachSide) {
  Node* wall = box("wall", {200, 0}, {64, 640});
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
  step(20);
  auto& ballSide = b->getComponent<Recorder>()->collisions;
  auto& wallSide = wall->getComponent<Recorder>()->collisions;
  ASSERT_EQ(ballSide.size(), 1u);
  ASSERT_EQ(wallSide.size(), 1u);
  EXPECT_EQ(ballSide[0].collider, b->getComponent<Collider>());
  EXPECT_EQ(ballSide[0].otherNode(), wall);
  EXPECT_NEAR(ballSide[0].normal.x, 1, 1e-4f);   // from the ball towards the wall
  EXPECT_NEAR(wallSide[0].normal.x, -1, 1e-4f);  // and back
  EXPECT_NEAR(ballSide[0].point.x, 168, 1.0f);
  EXPECT_NEAR(ballSide[0].relativeVelocity.x, -kBallSpeed, 1.0f);  // the wall comes at the ball
  EXPECT_NEAR(wallSide[0].relativeVelocity.x, kBallSpeed, 1.0f);
}

TEST_F(PhysicsTest, BallSwitchedToTriggerInFlightPassesThroughTheBricks) {
  box("brick", {300, 0});
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
  step(5);  // 100 units on: the recall turns the ball into a trigger before it reaches the brick
  b->getComponent<Collider>()->setTrigger(true);
  EXPECT_NEAR(body(b)->velocity().x, kBallSpeed, 0.5f);
  step(25);
  EXPECT_GT(b->worldPosition().x, 332 + kBallRadius);
  EXPECT_EQ(count("ball:tenter:brick"), 1);
  EXPECT_EQ(count("brick:tenter:ball"), 1);
  EXPECT_EQ(count("ball:texit:brick"), 1);
  EXPECT_EQ(count("ball:enter:brick"), 0);
}

TEST_F(PhysicsTest, SwitchingWhileTouchingEndsTheCollisionAndStartsTheOverlap) {
  phys->setGravity({0, -640});
  box("floor", {0, -32}, {640, 64});
  Node* b = ball("ball", {0, kBallRadius}, {0, 0});
  body(b)->setKeepSpeed(false);
  step(3);
  ASSERT_EQ(count("ball:enter:floor"), 1);
  b->getComponent<Collider>()->setTrigger(true);
  step(1);
  EXPECT_EQ(count("ball:exit:floor"), 1);
  EXPECT_EQ(count("floor:exit:ball"), 1);
  EXPECT_EQ(count("ball:tenter:floor"), 1);
  EXPECT_EQ(count("floor:tenter:ball"), 1);
}

// ---------------------------------------------------------------- stay

TEST_F(PhysicsTest, StayIsReportedOnEveryStepWhileTouchingUntilBothRest) {
  struct Case {
    bool trigger;
    const char* enter;
    const char* ballStay;
    const char* floorStay;
    const char* exit;
  };
  for (const Case& k : {Case{false, "ball:enter:floor", "ball:stay:floor", "floor:stay:ball", "ball:exit:floor"},
                        Case{true, "ball:tenter:floor", "ball:tstay:floor", "floor:tstay:ball", "ball:texit:floor"}}) {
    SCOPED_TRACE(k.trigger ? "trigger" : "solid");
    journal.clear();
    // Solid: a dull ball rests on the floor under gravity. Trigger: the ball sits inside it.
    phys->setGravity(k.trigger ? Vec2{0, 0} : Vec2{0, -640});
    Node* floor = box("floor", {0, -32}, {640, 64});
    floor->getComponent<Collider>()->setTrigger(k.trigger);
    Node* b = ball("ball", {0, k.trigger ? -20.0f : kBallRadius}, {0, 0});
    body(b)->setKeepSpeed(false);
    b->getComponent<Collider>()->setMaterial(PhysicsMaterial{});
    step(1);
    ASSERT_EQ(count(k.enter), 1);
    EXPECT_EQ(count(k.ballStay), 0);  // the first step is the enter alone
    // Every step while the ball moves or may still move; none once it sleeps on the floor,
    // though the two still touch.
    step(20);
    EXPECT_EQ(count(k.ballStay), 20);
    step(100);
    ASSERT_FALSE(body(b)->box2dBody()->IsAwake());
    const int whileAwake = count(k.ballStay);
    EXPECT_LT(whileAwake, 120);
    EXPECT_EQ(count(k.floorStay), whileAwake);
    step(10);
    EXPECT_EQ(count(k.ballStay), whileAwake);
    // Game code that moves the resting ball hears about what it touches again.
    body(b)->setPosition(body(b)->position());
    step(1);
    EXPECT_EQ(count(k.ballStay), whileAwake + 1);
    EXPECT_EQ(count(k.floorStay), whileAwake + 1);
    EXPECT_EQ(count(k.exit), 0);
    floor->destroy();
    b->destroy();
    World::get().endFrame();
  }
}

TEST_F(PhysicsTest, StaysReachOnlyListenersThatTakeThem) {
  // The floor's second listener keeps the empty stay callbacks: it hears the enter, never a
  // stay, while the floor's recorder hears every one.
  struct EnterOnly : Component, ContactListener {
    int enters = 0;
    void onTriggerEnter(Collider*) override { ++enters; }
  };
  Node* floor = box("floor", {0, -32}, {640, 64});
  floor->getComponent<Collider>()->setTrigger(true);
  auto* quiet = floor->addComponent<EnterOnly>();
  Node* b = ball("ball", {0, 0}, {300, 0});
  (void)b;
  step(5);
  EXPECT_EQ(quiet->enters, 1);
  EXPECT_EQ(count("floor:tstay:ball"), 4);
  EXPECT_EQ(count("ball:tstay:floor"), 4);
}

// ---------------------------------------------------------------- waiting bodies

TEST_F(PhysicsTest, WaitingBallsKeepTheirContactsWithoutBox2DAndGoOnWhenFired) {
  Node* floor = box("floor", {0, -30}, {640, 60});
  floor->getComponent<Collider>()->setTrigger(true);
  Node* brick = box("brick", {200, 0});
  std::vector<Node*> balls;
  for (int i = 0; i < 300; ++i) {
    Node* b = ball("ball", {0, 0}, {0, 0}, i == 0);
    body(b)->setWaiting(true);
    balls.push_back(b);
  }
  Node* nearBrick = ball("near", {200 - 32 - kBallRadius + 1, 0}, {0, 0});
  body(nearBrick)->setWaiting(true);
  step(1);
  // Three hundred balls stacked at one point: Box2D makes no contact for any of them.
  for (b2Contact* c = body(balls[0])->box2dBody()->GetWorld()->GetContactList(); c; c = c->GetNext())
    ADD_FAILURE() << "a contact of a waiting body was made";
  EXPECT_EQ(count("ball:tenter:floor"), 1);
  EXPECT_EQ(count("floor:tenter:ball"), 300);
  EXPECT_EQ(count("near:enter:brick"), 1);
  EXPECT_EQ(count("brick:enter:near"), 1);
  step(30);
  EXPECT_EQ(count("floor:tstay:ball"), 0) << "resting: no stays";
  EXPECT_EQ(count("ball:tenter:floor"), 1);

  // The brick goes: its waiting contact ends. The first ball is fired out of the floor: no
  // second enter, an exit when it leaves.
  brick->destroy();
  World::get().endFrame();
  body(balls[0])->setVelocity({0, 1200});
  EXPECT_FALSE(body(balls[0])->waiting());
  step(1);
  EXPECT_EQ(count("near:exit:-"), 1);
  EXPECT_EQ(count("ball:tenter:floor"), 1);
  step(3);
  EXPECT_EQ(count("ball:texit:floor"), 1);
  EXPECT_GT(body(balls[0])->position().y, 40);

  // A waiting ball moved by game code finds what it touches there.
  body(balls[1])->setPosition({0, 300});
  step(1);
  EXPECT_EQ(count("floor:texit:ball"), 2);  // the fired one and the moved one
}

// ---------------------------------------------------------------- handlers changing the world

TEST_F(PhysicsTest, HandlerThatRemovesABrickDuringDispatchIsSafe) {
  // Two balls hit the same brick in the same step; the brick's first handler removes it.
  enum class How { Destroy, Deactivate, DetachAndDrop };
  for (How how : {How::Destroy, How::Deactivate, How::DetachAndDrop}) {
    SCOPED_TRACE(static_cast<int>(how));
    journal.clear();
    Node* brick = box("brick", {0, 100});
    NodePtr dropped;
    auto* rec = brick->getComponent<Recorder>();
    rec->on = [&, brick](const std::string& kind, Collider*) {
      if (kind != "enter") return;
      if (how == How::Destroy) brick->destroy();
      if (how == How::Deactivate) brick->setActive(false);
      if (how == How::DetachAndDrop) brick->setParent(nullptr);  // last owner gone at once
    };
    Node* a = ball("a", {-20, 0}, {0, kBallSpeed});
    Node* b = ball("b", {20, 0}, {0, kBallSpeed});
    step(4);
    EXPECT_EQ(count("brick:enter:a") + count("brick:enter:b"), 1);
    // A brick freed outright by the handler is no longer there to be named.
    EXPECT_EQ(count("a:enter:brick") + count("a:enter:-"), 1);
    EXPECT_EQ(count("b:enter:brick") + count("b:enter:-"), 1);
    EXPECT_LT(body(a)->velocity().y, 0);  // both bounced
    EXPECT_LT(body(b)->velocity().y, 0);
    World::get().endFrame();  // destroys are applied here
    step(2);
    // The brick went away while touching: each ball gets its exit, nothing more reaches it.
    EXPECT_EQ(count("a:exit:brick") + count("a:exit:-"), 1);
    EXPECT_EQ(count("b:exit:brick") + count("b:exit:-"), 1);
    EXPECT_EQ(count("brick:exit:a") + count("brick:exit:b") + count("brick:stay:a") + count("brick:stay:b"), 0);
    EXPECT_TRUE(errors.empty());
    a->destroy();
    b->destroy();
    if (how == How::Deactivate) brick->destroy();
    World::get().endFrame();
    EXPECT_EQ(phys->bodyCount(), 0);
  }
}

TEST_F(PhysicsTest, HandlerMayChangeVelocityAndDeactivateItsOwnBall) {
  box("wall", {200, 0}, {64, 640});
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
  b->getComponent<Recorder>()->on = [&](const std::string& kind, Collider*) {
    if (kind == "enter") body(b)->setVelocity({0, 1000});  // an item redirects the ball
  };
  step(20);
  EXPECT_NEAR(body(b)->velocity().x, 0, 1e-3f);
  EXPECT_NEAR(body(b)->velocity().length(), 1000, 0.5f);  // and that speed is kept from now on

  Node* c = ball("c", {0, -400}, {kBallSpeed, 0});
  box("wall2", {200, -400}, {64, 64});
  c->getComponent<Recorder>()->on = [&](const std::string& kind, Collider*) {
    if (kind == "enter") c->setActive(false);
  };
  step(20);
  EXPECT_EQ(count("c:enter:wall2"), 1);
  EXPECT_EQ(count("wall2:enter:c"), 1);  // the other side still hears of the hit
  EXPECT_EQ(count("c:exit:wall2"), 0);   // but nothing more reaches the inactive ball
  EXPECT_EQ(count("wall2:exit:c"), 1);
  EXPECT_FALSE(body(c)->box2dBody()->IsEnabled());
}

TEST_F(PhysicsTest, AnErrorInAHandlerEndsOnlyThatCall) {
  box("wall", {200, 0}, {64, 640});
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
  b->getComponent<Recorder>()->on = [](const std::string&, Collider*) { throw Error("boom"); };
  step(20);
  EXPECT_EQ(count("wall:enter:ball"), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// ---------------------------------------------------------------- node <-> body

TEST_F(PhysicsTest, BodiesFollowNodesMovedByCodeAndNodesFollowBodies) {
  Node* parent = scene().createChild("board");
  Node* brick = parent->createChild("brick");
  brick->addComponent<BoxCollider>(Vec2{64, 64});
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0}, false);

  step(1);
  EXPECT_NEAR(b->worldPosition().x, kBallSpeed * kDt, 0.01f);

  // The board sinks one row: the brick's static body goes with it.
  parent->setLocalPosition(0, -64);
  b->setLocalPosition(-100, 50);  // game code puts the ball somewhere else
  step(1);
  b2Vec2 bp = body(brick)->box2dBody()->GetPosition();
  EXPECT_NEAR(bp.y * Physics::kUnitsPerMeter, -64, 1e-3f);
  EXPECT_NEAR(b->worldPosition().x, -100 + kBallSpeed * kDt, 0.01f);
  EXPECT_NEAR(b->worldPosition().y, 50, 1e-3f);

  body(b)->setPosition({10, 20});
  EXPECT_EQ(b->worldPosition().xy(), (Vec2{10, 20}));
  EXPECT_EQ(body(b)->position(), (Vec2{10, 20}));

  // A node that a moving body carries along (a trigger on the ball's child) has its own body
  // brought after it at the next step, also when nothing else in the world moved.
  Node* ring = b->createChild("ring");
  ring->addComponent<BoxCollider>(Vec2{8, 8})->setTrigger(true);
  for (int i = 0; i < 3; ++i) {
    const Vec2 carried = ring->worldPosition().xy();
    step(1);
    const b2Vec2 rp = body(ring)->box2dBody()->GetPosition();
    EXPECT_NEAR(rp.x * Physics::kUnitsPerMeter, carried.x, 1e-3f) << "step " << i;
  }
  EXPECT_GT(ring->worldPosition().x, 10 + kBallSpeed * kDt) << "the ball flew on";
}

TEST_F(PhysicsTest, InactiveNodesBodyIsDisabledAndComesBackWithTheNode) {
  Node* holder = scene().createChild("row");
  Node* brick = holder->createChild("brick");
  brick->setLocalPosition(200, 0);
  brick->addComponent<BoxCollider>(Vec2{64, 64});
  b2Body* bb = body(brick)->box2dBody();
  ASSERT_NE(bb, nullptr);

  brick->setActive(false);
  EXPECT_FALSE(bb->IsEnabled());
  brick->setActive(true);
  EXPECT_TRUE(bb->IsEnabled());
  holder->setActive(false);  // an ancestor counts too
  EXPECT_FALSE(bb->IsEnabled());

  // A ball flies through where the inactive brick is.
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
  step(20);
  EXPECT_GT(b->worldPosition().x, 250);
  EXPECT_TRUE(journal.empty());

  // Back in play, moved while it was away: it is where its node is.
  brick->setLocalPosition(-300, 0);
  holder->setActive(true);
  EXPECT_TRUE(bb->IsEnabled());
  EXPECT_NEAR(bb->GetPosition().x * Physics::kUnitsPerMeter, -300, 1e-3f);
}

TEST_F(PhysicsTest, BodyOnAnInactiveNodeIsMadeWhenTheNodeFirstBecomesActive) {
  Node* n = scene().createChild("later");
  n->setActive(false);
  auto* rb = n->addComponent<RigidBody>();
  n->addComponent<CircleCollider>(9.0f);
  EXPECT_EQ(rb->box2dBody(), nullptr);
  n->setActive(true);
  ASSERT_NE(rb->box2dBody(), nullptr);
  EXPECT_NE(rb->box2dBody()->GetFixtureList(), nullptr);
}

TEST_F(PhysicsTest, BodyAddedAfterItsColliderTakesTheColliderOver) {
  Node* n = scene().createChild("late body");
  n->addComponent<CircleCollider>(kBallRadius);  // wakes at once with a static stand-in
  auto* rb = n->addComponent<RigidBody>(BodyType::Dynamic);
  rb->setVelocity({kBallSpeed, 0});
  EXPECT_EQ(n->getComponent<RigidBody>(), rb);
  World::get().endFrame();
  EXPECT_EQ(phys->bodyCount(), 1);
  ASSERT_NE(rb->box2dBody()->GetFixtureList(), nullptr);
  step(1);
  EXPECT_NEAR(n->worldPosition().x, kBallSpeed * kDt, 0.01f);
}

// ---------------------------------------------------------------- layers

TEST_F(PhysicsTest, LayerMatrixDecidesWhichBallsTouch) {
  for (bool collide : {false, true}) {
    SCOPED_TRACE(collide);
    journal.clear();
    phys->setLayerCollision(kBallLayer, kBallLayer, collide);
    EXPECT_EQ(phys->layersCollide(kBallLayer, kBallLayer), collide);
    Node* a = ball("a", {-100, 0}, {kBallSpeed, 0});
    Node* b = ball("b", {100, 0}, {-kBallSpeed, 0});
    step(10);
    EXPECT_EQ(count("a:enter:b"), collide ? 1 : 0);
    EXPECT_EQ(body(a)->velocity().x < 0, collide);
    a->destroy();
    b->destroy();
    World::get().endFrame();
  }
}

TEST_F(PhysicsTest, LayerChangedOnARunningNodeTakesEffect) {
  phys->setLayerCollision(8, kBallLayer, false);  // the aim dots never touch balls
  Node* wall = box("wall", {200, 0}, {64, 640});
  wall->setLayer(8);
  Node* b = ball("ball", {0, 0}, {kBallSpeed, 0});
  step(20);
  EXPECT_GT(b->worldPosition().x, 232);
  EXPECT_TRUE(journal.empty());
  wall->setLayer(0);
  body(b)->setVelocity({-kBallSpeed, 0});
  step(20);
  EXPECT_EQ(count("ball:enter:wall"), 1);
}

TEST_F(PhysicsTest, OutOfRangeLayerIsAnError) {
  EXPECT_THROW(phys->setLayerCollision(32, 0, false), Error);
  EXPECT_THROW(phys->setLayerCollision(0, -1, false), Error);
}

// ---------------------------------------------------------------- bounces

TEST_F(PhysicsTest, ShallowBounceNeedsAZeroRestitutionThreshold) {
  // 40 units/s across the floor is below Box2D's default threshold of 1 m/s.
  struct Case {
    float threshold;
    bool bounces;
  };
  for (const Case& k : {Case{0, true}, Case{64, false}}) {
    SCOPED_TRACE(k.threshold);
    box("floor", {0, -32}, {4000, 64}, false);
    Node* b = ball("ball", {0, kBallRadius + 2}, {1199, -40}, false);
    body(b)->setKeepSpeed(false);
    PhysicsMaterial m = PhysicsMaterial::bouncy();
    m.restitutionThreshold = k.threshold;
    b->getComponent<Collider>()->setMaterial(m);
    step(10);
    if (k.bounces)
      EXPECT_NEAR(body(b)->velocity().y, 40, 2);
    else
      EXPECT_NEAR(body(b)->velocity().y, 0, 2);
    World::get().reset();
    phys = &Physics::install();
  }
}

TEST_F(PhysicsTest, BallKeepsTheSpeedLastGivenAcrossSeamBounces) {
  // A row of touching bricks: the ball hits seams again and again on a diagonal.
  for (int i = -5; i <= 5; ++i) box("brick", {i * 64.0f, 200}, {64, 64}, false);
  box("floor", {0, -232}, {1000, 64}, false);
  box("left", {-384, 0}, {64, 1000}, false);
  box("right", {384, 0}, {64, 1000}, false);
  Node* b = ball("ball", {0, 0}, Vec2{1, 1}.normalized() * kBallSpeed, false);
  float expected = kBallSpeed, worst = 0;
  for (int i = 0; i < 600; ++i) {
    step();
    worst = std::max(worst, std::fabs(body(b)->velocity().length() - expected));
    if (i == 300) {  // an item sets a new speed, which is the one kept from then on
      expected = 1414;
      body(b)->setVelocity(body(b)->velocity().normalized() * expected);
    }
  }
  EXPECT_LT(worst, 0.5f);
}

TEST_F(PhysicsTest, BallsInAClosedBoxOfCellsNeverLeaveItNorEnterABrick) {
  // 11 x 20 cells of 64 units; walls are cells around it, a few rows of bricks inside.
  const float halfW = 11 * 32, halfH = 20 * 32;
  std::vector<Rect> bricks;
  for (int c = -6; c <= 6; ++c) {
    box("top", {c * 64.0f, halfH + 32}, {64, 64}, false);
    box("bottom", {c * 64.0f, -halfH - 32}, {64, 64}, false);
  }
  for (int r = -10; r < 10; ++r) {
    box("left", {-halfW - 32, r * 64.0f + 32}, {64, 64}, false);
    box("right", {halfW + 32, r * 64.0f + 32}, {64, 64}, false);
  }
  for (int r = 3; r < 9; ++r)
    for (int c = 0; c < 11; ++c)
      if ((r + c) % 3 != 0) {
        Vec2 p{-halfW + 32 + c * 64.0f, r * 64.0f + 32};
        box("brick", p, {64, 64}, false);
        bricks.push_back({p.x - 32, p.y - 32, 64, 64});
      }
  std::vector<RigidBody*> balls;
  for (int i = 0; i < 24; ++i) {
    float a = 0.2f + i * 0.113f;
    Node* n = ball("ball", {-300 + i * 25.0f, -500}, Vec2{std::cos(a), std::sin(a)} * kBallSpeed, false);
    balls.push_back(body(n));
  }
  phys->setLayerCollision(kBallLayer, kBallLayer, false);
  const float slack = 1.0f;  // Box2D's skin and slop together are below a unit
  int outside = 0, inBrick = 0, wrongSpeed = 0;
  for (int s = 0; s < 10000; ++s) {
    step();
    for (RigidBody* rb : balls) {
      Vec2 p = rb->node()->worldPosition().xy();
      if (std::fabs(p.x) > halfW - kBallRadius + slack || std::fabs(p.y) > halfH - kBallRadius + slack) ++outside;
      for (const Rect& r : bricks) {
        float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
        float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
        if (std::sqrt(dx * dx + dy * dy) < kBallRadius - slack) ++inBrick;
      }
      if (std::fabs(rb->velocity().length() - kBallSpeed) > 0.5f) ++wrongSpeed;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inBrick, 0);
  EXPECT_EQ(wrongSpeed, 0);
}

// ---------------------------------------------------------------- the engine around it

TEST_F(PhysicsTest, SameInputsGiveTheSameFlight) {
  auto run = [&] {
    World::get().reset();
    phys = &Physics::install();
    for (int i = -5; i <= 5; ++i) box("brick", {i * 64.0f, 200}, {64, 64}, false);
    box("floor", {0, -232}, {1000, 64}, false);
    std::vector<Node*> bs;
    for (int i = 0; i < 10; ++i)
      bs.push_back(ball("b", {i * 30.0f - 150, 0}, Vec2{0.3f + i * 0.1f, 1}.normalized() * kBallSpeed, false));
    step(500);
    std::vector<float> out;
    for (Node* n : bs) out.insert(out.end(), {n->worldPosition().x, n->worldPosition().y});
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, AppLoopStepsOncePerFixedStepOfScaledTime) {
  scene().createChild("x");
  frames(3);
  EXPECT_EQ(phys->stepCount(), 3);
  Time::setTimeScale(2);
  frames(3);
  EXPECT_EQ(phys->stepCount(), 9);
}

TEST_F(PhysicsTest, SceneUnloadLeavesNoBodyBehind) {
  World& w = World::get();
  w.registerScene("A", [](Node& root) {
    for (int i = 0; i < 5; ++i) root.createChild("brick")->addComponent<BoxCollider>(Vec2{64, 64});
    Node* b = root.createChild("ball");
    b->addComponent<RigidBody>()->setVelocity({0, 100});
    b->addComponent<CircleCollider>(9.0f);
  });
  w.registerScene("B", [](Node&) {});
  w.startUp("A");
  EXPECT_EQ(phys->bodyCount(), 6);
  step(3);
  w.loadScene("B");
  w.endFrame();
  EXPECT_EQ(phys->bodyCount(), 0);
  step(1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsTest, TreeThatOutlivesTheSystemIsHarmless) {
  NodePtr kept;
  {
    World::get().registerTemplate("Prefabs/ball", [](Node& root) {
      root.addComponent<RigidBody>();
      root.addComponent<CircleCollider>(9.0f);
    });
    kept = World::get().instantiate("Prefabs/ball");
    ASSERT_NE(kept->getComponent<RigidBody>()->box2dBody(), nullptr);
  }
  World::get().reset();  // the system goes, the detached ball stays with us
  EXPECT_EQ(kept->getComponent<RigidBody>()->box2dBody(), nullptr);
  kept.reset();
}

TEST_F(PhysicsTest, BodyWithoutTheSystemSaysHowToFixIt) {
  World::get().reset();
  Node* n = scene().createChild("orphan");
  n->addComponent<RigidBody>();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Physics::install()"), std::string::npos);
}

}  // namespace
