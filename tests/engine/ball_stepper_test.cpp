// The ball stepper against Box2D: the same volley on the same board, flown once in Box2D and
// once in the stepper, hits the same bricks in the same order and ends where Box2D ends; and
// the rules of which bodies the stepper takes and how their contacts go on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kBallRadius = 9;
constexpr float kBallSpeed = 1200;
constexpr int kBallLayer = 9;

/// What one ball met, in order: "enter:brick_3_4", "texit:floor", ... with the step of each.
struct Journal : Component, ContactListener {
  std::vector<std::string> events;
  std::vector<long> steps;
  std::vector<Vec2> at;
  long* now = nullptr;
  void note(const std::string& k, Collider* o) {
    events.push_back(k + ":" + (o && o->node() ? o->node()->name() : "-"));
    steps.push_back(*now);
    at.push_back(node()->getComponent<RigidBody>()->position());
  }
  void onCollisionEnter(const Collision& c) override { note("enter", c.other); }
  void onCollisionExit(const Collision& c) override { note("exit", c.other); }
  void onTriggerEnter(Collider* o) override { note("tenter", o); }
  void onTriggerExit(Collider* o) override { note("texit", o); }
};

/// Counts the stays a brick or a ball receives.
struct StayCounter : Component, ContactListener {
  int collisionStays = 0, triggerStays = 0;
  void onCollisionStay(const Collision&) override { ++collisionStays; }
  void onTriggerStay(Collider*) override { ++triggerStays; }
};

class BallStepperTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    phys = &Physics::install();
    phys->setLayerCollision(kBallLayer, kBallLayer, false);
  }

  Node* ball(Vec2 pos, bool waiting = true) {
    Node* n = scene().createChild("ball");
    n->setLayer(kBallLayer);
    n->setLocalPosition(pos.x, pos.y);
    auto* rb = n->addComponent<RigidBody>(BodyType::Dynamic);
    rb->setGravityScale(0);
    rb->setBullet(true);
    rb->setFixedRotation(true);
    rb->setKeepSpeed(true);
    n->addComponent<CircleCollider>(kBallRadius)->setMaterial(PhysicsMaterial::bouncy());
    rb->setWaiting(waiting);
    auto* j = n->addComponent<Journal>();
    j->now = &stepNo;
    return n;
  }

  Node* box(const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = scene().createChild(name);
    n->setLocalPosition(pos.x, pos.y);
    n->addComponent<BoxCollider>(size);
    return n;
  }

  /// The play area of the game: side walls, a roof, a floor trigger, and a board of 11 x 9
  /// cells of bricks (62-unit boxes 64 apart) with every fifth a triangle and some gaps.
  void board() {
    box("left", {-410, 0}, {100, 2400})->getComponent<Collider>()->setMaterial(PhysicsMaterial::bouncy());
    box("right", {410, 0}, {100, 2400})->getComponent<Collider>()->setMaterial(PhysicsMaterial::bouncy());
    box("roof", {0, 700}, {1000, 100})->getComponent<Collider>()->setMaterial(PhysicsMaterial::bouncy());
    Node* floor = box("floor", {0, -530}, {720, 60});
    floor->getComponent<Collider>()->setTrigger(true);
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 11; ++c) {
        if ((r * 7 + c * 3) % 4 == 0) continue;
        const std::string name = "brick_" + std::to_string(r) + "_" + std::to_string(c);
        const Vec2 at{-320 + c * 64.0f, 80 + r * 64.0f};
        if ((r + c) % 5 == 0) {
          Node* n = scene().createChild(name);
          n->setLocalPosition(at.x, at.y);
          const float h = 31;
          n->addComponent<PolygonCollider>(std::vector<Vec2>{{-h, -h}, {h, -h}, {-h, h}});
        } else {
          box(name, at, {62, 62});
        }
      }
  }

  struct Flight {
    std::vector<std::string> events;
    std::vector<long> steps;
    std::vector<Vec2> at;
    std::vector<Vec2> path;  // where it stood after every step
  };

  /// Fires `n` balls from the floor at angles spread over the upper half and flies them for
  /// `steps` steps; the stepper takes them when `swept` is on.
  std::vector<Flight> volley(bool swept, int n, int steps) {
    World::get().reset();
    phys = &Physics::install();
    phys->setLayerCollision(kBallLayer, kBallLayer, false);
    phys->setSweptBallsAbove(swept ? 0 : -1);
    stepNo = 0;
    board();
    std::vector<Node*> balls;
    for (int i = 0; i < n; ++i) balls.push_back(ball({0, -495}));
    phys->step(kDt);
    for (int i = 0; i < n; ++i) {
      const float a = (12 + 156.0f * static_cast<float>(i) / static_cast<float>(n)) * 3.14159265f / 180;
      balls[i]->getComponent<RigidBody>()->setVelocity(Vec2{std::cos(a), std::sin(a)} * kBallSpeed);
    }
    EXPECT_EQ(phys->sweptBodyCount(), swept ? n : 0);
    std::vector<Flight> out(balls.size());
    for (stepNo = 1; stepNo <= steps; ++stepNo) {
      phys->step(kDt);
      for (size_t i = 0; i < balls.size(); ++i) out[i].path.push_back(balls[i]->worldPosition().xy());
    }
    for (size_t i = 0; i < balls.size(); ++i) {
      auto* j = balls[i]->getComponent<Journal>();
      out[i].events = j->events;
      out[i].steps = j->steps;
      out[i].at = j->at;
    }
    return out;
  }

  long stepNo = 0;
  Physics* phys = nullptr;
};

// ---------------------------------------------------------------- against Box2D

TEST_F(BallStepperTest, AVolleyHitsTheSameBricksInTheSameOrderAsInBox2D) {
  // 120 balls over 2.5 s, about ten bounces each among boxes, triangles, seams and walls.
  constexpr int kBalls = 120, kSteps = 150;
  constexpr size_t kCloseSteps = 90;
  const auto box2d = volley(false, kBalls, kSteps);
  const auto stepper = volley(true, kBalls, kSteps);
  ASSERT_EQ(box2d.size(), stepper.size());
  // The hits of a ball: its solid and trigger enters, each with its step.
  struct Hit {
    std::string what;
    long step;
  };
  auto hits = [](const Flight& f) {
    std::vector<Hit> out;
    for (size_t i = 0; i < f.events.size(); ++i)
      if (f.events[i].rfind("enter:", 0) == 0 || f.events[i].rfind("tenter:", 0) == 0)
        out.push_back({f.events[i], f.steps[i]});
    return out;
  };
  // The same hit: the same collider, in the same step or the next. A ball that reaches a
  // wall right at the end of a step is caught by Box2D's continuous solver or, a step later,
  // by its discrete one; the stepper may take the other of the two.
  auto same = [](const Hit& a, const Hit& b) { return a.what == b.what && std::labs(a.step - b.step) <= 1; };
  int identical = 0, totalHits = 0, stepperHits = 0, close = 0;
  for (int i = 0; i < kBalls; ++i) {
    const auto a = hits(box2d[i]), b = hits(stepper[i]);
    size_t k = 0;
    while (k < a.size() && k < b.size() && same(a[k], b[k])) ++k;
    totalHits += static_cast<int>(a.size());
    stepperHits += static_cast<int>(b.size());
    const bool all = k == a.size() && k == b.size();
    identical += all;
    // The first three hits (the floor, then two bounces) are always the same.
    EXPECT_GE(k, std::min<size_t>(3, a.size()))
        << "ball " << i << ": " << (k < a.size() ? a[k].what : "-") << " vs " << (k < b.size() ? b[k].what : "-");
    // The same hits: the same flight, within 3 units at every step of its first 1.5 s (a
    // corner struck a hundredth of a unit apart turns the two flights apart later).
    float worst = 0;
    for (size_t s = 0; s < kCloseSteps; ++s) worst = std::max(worst, (box2d[i].path[s] - stepper[i].path[s]).length());
    close += all && worst < 3;
  }
  EXPECT_GT(totalHits, kBalls * 5);
  EXPECT_NEAR(stepperHits, totalHits, totalHits / 50) << "as many hits in all";
  // A ball that strikes a seam or a corner within a slop of where Box2D's does may take the
  // other side of it; from there on its flight differs, as it would between two builds of
  // Box2D. Nine in ten make the same hits over the whole flight; more than eight in ten
  // stay within 3 units of Box2D's for the first 1.5 s.
  EXPECT_GE(identical, kBalls * 9 / 10) << identical << " of " << kBalls;
  EXPECT_GE(close, kBalls * 85 / 100) << close << " of " << kBalls;
}

// ---------------------------------------------------------------- which bodies it takes

TEST_F(BallStepperTest, TakesBallsOnlyAboveItsCountAndOnlyBalls) {
  struct Case {
    const char* what;
    int above;  // the stepper's count; three balls are live
    std::function<void(Node*)> change;
    bool swept;
  };
  const std::vector<Case> cases = {
      {"more live than the count", 2, nullptr, true},
      {"as many as the count", 3, nullptr, false},
      {"switched off", -1, nullptr, false},
      {"friction", 0,
       [](Node* n) {
         auto m = PhysicsMaterial::bouncy();
         m.friction = 0.2f;
         n->getComponent<Collider>()->setMaterial(m);
       },
       false},
      {"a layer that meets itself", 0, [](Node* n) { n->setLayer(3); }, false},
      {"free rotation", 0, [](Node* n) { n->getComponent<RigidBody>()->setFixedRotation(false); }, false},
      {"a second collider", 0,
       [](Node* n) {
         n->addComponent<BoxCollider>(Vec2{4, 4});
       },
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    World::get().reset();
    phys = &Physics::install();
    phys->setLayerCollision(kBallLayer, kBallLayer, false);
    phys->setSweptBallsAbove(k.above);
    std::vector<Node*> balls;
    for (int i = 0; i < 3; ++i) balls.push_back(ball({i * 30.0f, 0}));
    if (k.change) k.change(balls[0]);
    phys->step(kDt);
    balls[0]->getComponent<RigidBody>()->setVelocity({0, kBallSpeed});
    EXPECT_EQ(phys->sweptBodyCount(), k.swept ? 1 : 0);
    phys->step(kDt);
    EXPECT_NEAR(balls[0]->worldPosition().y, kBallSpeed * kDt, 0.01f) << "it flies either way";
  }
}

// ---------------------------------------------------------------- its contacts

TEST_F(BallStepperTest, ContactsGoOnThroughWaitsAndEndWhenEitherSideGoes) {
  phys->setSweptBallsAbove(0);
  Node* brick = box("brick", {0, 100}, {62, 62});
  brick->addComponent<StayCounter>();
  Node* b = ball({0, 0});
  auto* rb = b->getComponent<RigidBody>();
  auto* j = b->getComponent<Journal>();
  auto* stays = b->addComponent<StayCounter>();
  phys->step(kDt);
  rb->setVelocity({0, 300});
  ASSERT_EQ(phys->sweptBodyCount(), 1);
  for (int i = 0; i < 20 && j->events.empty(); ++i) phys->step(kDt);
  ASSERT_EQ(j->events, std::vector<std::string>{"enter:brick"});
  EXPECT_LT(rb->velocity().y, -299) << "bounced straight back";
  EXPECT_NEAR(rb->velocity().length(), 300, 0.01f);

  // Put back against the brick by game code before the contact ended: it goes on, with
  // stays to both sides until the ball has rested half a second.
  rb->setVelocity({0, 0});
  rb->setPosition({0, 100 - 31 - kBallRadius});
  phys->step(kDt);
  phys->step(kDt);
  EXPECT_GT(stays->collisionStays, 0);
  EXPECT_EQ(j->events, std::vector<std::string>{"enter:brick"});
  for (int i = 0; i < 60; ++i) phys->step(kDt);
  const int rested = stays->collisionStays;
  EXPECT_LT(rested, 40);
  phys->step(kDt);
  phys->step(kDt);
  EXPECT_EQ(stays->collisionStays, rested) << "asleep: no stays";
  EXPECT_EQ(brick->getComponent<StayCounter>()->collisionStays, rested);

  // Waiting and fired again: the contact goes on without a second enter.
  rb->setWaiting(true);
  EXPECT_EQ(phys->sweptBodyCount(), 0);
  phys->step(kDt);
  rb->setVelocity({0, -300});
  EXPECT_EQ(phys->sweptBodyCount(), 1);
  phys->step(kDt);
  phys->step(kDt);
  EXPECT_EQ(j->events, (std::vector<std::string>{"enter:brick", "exit:brick"}));

  // Back on the brick, then the brick goes: the exit comes in the next step and nothing is
  // in the ball's way any more.
  rb->setVelocity({0, 0});
  rb->setPosition({0, 100 - 31 - kBallRadius});
  phys->step(kDt);
  ASSERT_EQ(j->events.back(), "enter:brick");
  brick->setActive(false);
  phys->step(kDt);
  EXPECT_EQ(j->events.back(), "exit:brick");
  rb->setVelocity({0, 300});
  for (int i = 0; i < 30; ++i) phys->step(kDt);
  EXPECT_GT(b->worldPosition().y, 200) << "nothing left in its way";
}

TEST_F(BallStepperTest, ARecalledBallPassesThroughBricksAndMeetsThemAsATrigger) {
  phys->setSweptBallsAbove(0);
  box("brick", {0, 100}, {62, 62});
  Node* b = ball({0, 0});
  phys->step(kDt);
  auto* rb = b->getComponent<RigidBody>();
  rb->setVelocity({0, 600});
  b->getComponent<Collider>()->setTrigger(true);
  ASSERT_EQ(phys->sweptBodyCount(), 1);
  for (int i = 0; i < 30; ++i) phys->step(kDt);
  EXPECT_EQ(b->getComponent<Journal>()->events, (std::vector<std::string>{"tenter:brick", "texit:brick"}));
  EXPECT_GT(b->worldPosition().y, 250);
}

TEST_F(BallStepperTest, ABrickThatChangesLayerIsMetOnlyOnALayerBallsMeet) {
  // A brick that leaves for a layer balls pass, and one that comes back, while balls fly.
  constexpr int kPassLayer = 12;
  phys->setSweptBallsAbove(0);
  phys->setLayerCollision(kBallLayer, kPassLayer, false);
  Node* brick = box("brick", {0, 100}, {62, 62});
  Node* wall = box("wall", {200, 100}, {62, 62});
  wall->setLayer(kPassLayer);
  Node* a = ball({0, 0});
  Node* b = ball({200, 0});
  phys->step(kDt);
  a->getComponent<RigidBody>()->setVelocity({0, 600});
  b->getComponent<RigidBody>()->setVelocity({0, 600});
  phys->step(kDt);  // flying, 10 units a step, below the bricks
  ASSERT_EQ(phys->sweptBodyCount(), 2);
  brick->setLayer(kPassLayer);
  wall->setLayer(0);
  for (int i = 0; i < 30; ++i) phys->step(kDt);
  EXPECT_EQ(a->getComponent<Journal>()->events, std::vector<std::string>{});
  EXPECT_GT(a->worldPosition().y, 250);
  EXPECT_EQ(b->getComponent<Journal>()->events, (std::vector<std::string>{"enter:wall", "exit:wall"}));
  EXPECT_LT(b->worldPosition().y, 0);
}

TEST_F(BallStepperTest, ForcesAndImpulsesMoveASweptBall) {
  phys->setSweptBallsAbove(0);
  Node* b = ball({0, 0});
  phys->step(kDt);
  auto* rb = b->getComponent<RigidBody>();
  rb->setVelocity({100, 0});
  rb->setKeepSpeed(false);
  ASSERT_EQ(phys->sweptBodyCount(), 1);
  rb->addForce(Vec2{0, 60} * rb->mass());  // 60 units/s^2 for one step: 1 unit/s
  phys->step(kDt);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-3f);
  rb->addImpulse(Vec2{0, 10} * rb->mass());
  EXPECT_NEAR(rb->velocity().y, 11, 1e-3f);
}

}  // namespace
