// One physics step of a full board: 11 x 20 static 64-unit cells packed edge to edge (the
// seams between them are what balls hit in play), ten free rows below them where the balls
// fly, four walls around, a floor trigger across the bottom row, and N balls of radius 9 in
// flight at 1,200 units/s. As in play, every ball and every cell carries a contact listener
// and the floor carries one that wants the stays of what rests in it. The same bodies are
// stepped through the engine's adapter (nodes, sync, kept speed, contact delivery) and
// through raw Box2D with a contact listener that collects the same events, the same number
// of steps from the same start, and the ratio of the two is printed at the end.
//
// "Resting" is the end of every turn: N balls lie still in the floor trigger, stacked at the
// muzzle, and only the floor's listener is interested in them.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"

namespace {

constexpr int kCols = 11, kRows = 20, kFreeRows = 10;
constexpr float kCell = 64;
constexpr float kBallRadius = 9, kBallSpeed = 1200;
constexpr int kBallLayer = 9;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPpm = eng::Physics::kUnitsPerMeter;
constexpr float kHalfW = kCols * kCell / 2, kHalfH = (kRows + kFreeRows) * kCell / 2;
constexpr int kWarmUpSteps = 60;
constexpr float kFloorH = 60;
constexpr float kFloorY = -kHalfH + kFloorH / 2;  // centre of the floor trigger
constexpr float kRestY = -kHalfH + kFloorH;       // balls rest on the floor's top edge, half inside

/// What play's listeners do per event, in small: look at the other side and count.
struct Counting : eng::Component, eng::ContactListener {
  long events = 0;
  void onCollisionEnter(const eng::Collision& c) override { events += c.otherNode() != nullptr; }
  void onCollisionExit(const eng::Collision&) override { ++events; }
  void onTriggerEnter(eng::Collider* o) override { events += o != nullptr; }
  void onTriggerExit(eng::Collider*) override { ++events; }
};
/// A listener that also wants stays (the floor, and a ball stuck on a brick).
struct CountingStays : Counting {
  void onCollisionStay(const eng::Collision& c) override { events += c.otherNode() != nullptr; }
  void onTriggerStay(eng::Collider* o) override { events += o != nullptr; }
};

struct Layout {
  std::vector<eng::Vec2> cells;
  struct Wall {
    eng::Vec2 pos, size;
  };
  std::vector<Wall> walls;
  std::vector<eng::Vec2> ballPos, ballVel;
};

/// The same layout for both sides: the board on top, balls spread over the free rows with
/// directions from a fixed sequence.
Layout makeLayout(int balls) {
  Layout l;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      l.cells.push_back({-kHalfW + kCell / 2 + c * kCell, kHalfH - kCell / 2 - r * kCell});
  const float t = 64;
  l.walls = {{{0, kHalfH + t / 2}, {2 * kHalfW + 2 * t, t}},
             {{0, -kHalfH - t / 2}, {2 * kHalfW + 2 * t, t}},
             {{-kHalfW - t / 2, 0}, {t, 2 * kHalfH}},
             {{kHalfW + t / 2, 0}, {t, 2 * kHalfH}}};
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<float>(1u << 24);
  };
  const float freeTop = -kHalfH + kFreeRows * kCell;
  for (int i = 0; i < balls; ++i) {
    float x = -kHalfW + kBallRadius + 1 + next() * (2 * kHalfW - 2 * kBallRadius - 2);
    float y = -kHalfH + kBallRadius + 1 + next() * (freeTop - (-kHalfH) - 2 * kBallRadius - 2);
    l.ballPos.push_back({x, y});
    float a = next() * 6.2831853f;
    l.ballVel.push_back({std::cos(a) * kBallSpeed, std::sin(a) * kBallSpeed});
  }
  return l;
}

// ---------------------------------------------------------------- through the adapter

/// Balls at rest: all at the muzzle, still, solid, half inside the floor trigger.
Layout makeRestingLayout(int balls) {
  Layout l = makeLayout(0);
  for (int i = 0; i < balls; ++i) {
    l.ballPos.push_back({40, kRestY});
    l.ballVel.push_back({0, 0});
  }
  return l;
}

void buildAdapterScene(const Layout& l) {
  using namespace eng;
  World::get().reset();
  Physics& phys = Physics::install();
  phys.setLayerCollision(kBallLayer, kBallLayer, false);
  Node& root = World::get().sceneRoot();
  for (eng::Vec2 p : l.cells) {
    Node* n = root.createChild("cell");
    n->setLocalPosition(p.x, p.y);
    n->addComponent<BoxCollider>(Vec2{kCell, kCell});
    n->addComponent<Counting>();
  }
  for (const auto& w : l.walls) {
    Node* n = root.createChild("wall");
    n->setLocalPosition(w.pos.x, w.pos.y);
    n->addComponent<BoxCollider>(w.size);
  }
  Node* floor = root.createChild("floor");
  floor->setLocalPosition(0, kFloorY);
  floor->addComponent<BoxCollider>(Vec2{2 * kHalfW, kFloorH})->setTrigger(true);
  floor->addComponent<CountingStays>();
  for (size_t i = 0; i < l.ballPos.size(); ++i) {
    Node* n = root.createChild("ball");
    n->setLayer(kBallLayer);
    n->setLocalPosition(l.ballPos[i].x, l.ballPos[i].y);
    auto* rb = n->addComponent<RigidBody>(BodyType::Dynamic);
    rb->setBullet(true);
    rb->setFixedRotation(true);
    rb->setKeepSpeed(true);
    n->addComponent<CircleCollider>(kBallRadius)->setMaterial(PhysicsMaterial::bouncy());
    n->addComponent<CountingStays>();
    rb->setVelocity(l.ballVel[i]);
  }
}

long adapterEvents() {
  long n = 0;
  std::vector<Counting*> all;
  eng::World::get().sceneRoot().getComponentsInChildren<Counting>(all);
  for (Counting* c : all) n += c->events;
  return n;
}

void runAdapter(benchmark::State& state, const Layout& l) {
  buildAdapterScene(l);
  eng::Physics* phys = eng::Physics::get();
  for (int i = 0; i < kWarmUpSteps; ++i) phys->step(kDt);
  const long before = adapterEvents();
  for (auto _ : state) phys->step(kDt);
  state.counters["bodies"] = phys->bodyCount();
  state.counters["events_per_step"] =
      benchmark::Counter(static_cast<double>(adapterEvents() - before), benchmark::Counter::kAvgIterations);
  eng::World::get().reset();
}

void BM_AdapterStep(benchmark::State& state) { runAdapter(state, makeLayout(static_cast<int>(state.range(0)))); }
void BM_AdapterResting(benchmark::State& state) {
  runAdapter(state, makeRestingLayout(static_cast<int>(state.range(0))));
}

// ---------------------------------------------------------------- raw Box2D

/// The least a game on raw Box2D would do: keep the begun and ended contacts of the step, and
/// walk the touching ones afterwards for the stays its floor wants.
struct RawListener : b2ContactListener {
  struct Ev {
    b2Fixture *a, *b;
    bool begin;
  };
  std::vector<Ev> events;
  long delivered = 0;
  void BeginContact(b2Contact* c) override { events.push_back({c->GetFixtureA(), c->GetFixtureB(), true}); }
  void EndContact(b2Contact* c) override { events.push_back({c->GetFixtureA(), c->GetFixtureB(), false}); }
};

void BM_RawBox2D(benchmark::State& state, const Layout& l) {
  b2World world(b2Vec2(0, 0));
  RawListener listener;
  world.SetContactListener(&listener);
  auto addStatic = [&](eng::Vec2 p, eng::Vec2 size, bool sensor) {
    b2BodyDef bd;
    bd.position.Set(p.x / kPpm, p.y / kPpm);
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(size.x / 2 / kPpm, size.y / 2 / kPpm);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    fd.filter.categoryBits = 1;
    b->CreateFixture(&fd);
    return b;
  };
  for (eng::Vec2 p : l.cells) addStatic(p, {kCell, kCell}, false);
  for (const auto& w : l.walls) addStatic(w.pos, w.size, false);
  b2Body* floor = addStatic({0, kFloorY}, {2 * kHalfW, kFloorH}, true);
  for (size_t i = 0; i < l.ballPos.size(); ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.bullet = true;
    bd.fixedRotation = true;
    bd.position.Set(l.ballPos[i].x / kPpm, l.ballPos[i].y / kPpm);
    bd.linearVelocity.Set(l.ballVel[i].x / kPpm, l.ballVel[i].y / kPpm);
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape s;
    s.m_radius = kBallRadius / kPpm;
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0;
    fd.restitution = 1;
    fd.restitutionThreshold = 0;
    fd.density = 1;  // as the adapter's material; at density 0 Box2D gives 1 kg and balls escape
    fd.filter.categoryBits = 2;
    fd.filter.maskBits = 0xFFFF & ~2;  // balls pass through each other
    b->CreateFixture(&fd);
  }
  auto step = [&] {
    listener.events.clear();
    world.Step(kDt, 8, 3);
    for (const auto& e : listener.events) listener.delivered += (e.a != nullptr) + (e.b != nullptr);
    // The floor's stays: what still overlaps it.
    for (b2ContactEdge* ce = floor->GetContactList(); ce; ce = ce->next)
      listener.delivered += ce->contact->IsTouching();
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  for (auto _ : state) step();
  state.counters["bodies"] = world.GetBodyCount();
  benchmark::DoNotOptimize(listener.delivered);
}

void BM_RawBox2DStep(benchmark::State& state) { BM_RawBox2D(state, makeLayout(static_cast<int>(state.range(0)))); }
void BM_RawBox2DResting(benchmark::State& state) {
  BM_RawBox2D(state, makeRestingLayout(static_cast<int>(state.range(0))));
}

// A fixed number of steps, so that both sides fly the same balls through the same part of
// their flight (the cost of a step depends on how many balls are at the board).
// Adapter and raw runs alternate and repeat, so that a busy machine slows both alike; the
// ratio uses the medians.
constexpr int kSteps = 600;
BENCHMARK(BM_AdapterStep)
    ->Arg(100)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)
    ->Arg(100)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdapterStep)
    ->Arg(500)
    ->Iterations(kSteps)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)
    ->Arg(500)
    ->Iterations(kSteps)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdapterStep)
    ->Arg(2000)
    ->Iterations(kSteps / 4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DStep)
    ->Arg(2000)
    ->Iterations(kSteps / 4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_AdapterResting)
    ->Arg(50)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DResting)
    ->Arg(50)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdapterResting)
    ->Arg(500)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DResting)
    ->Arg(500)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// Console output as usual, plus the time per step of every run kept for the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perStep;  // "Adapter/100" -> microseconds
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if (median || single) perStep[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto ratio = [&](const char* what, const char* goal, std::initializer_list<int> counts) {
    std::printf("\nadapter / raw Box2D, %s (goal: %s)\n", what, goal);
    for (int n : counts) {
      auto a = rep.perStep.find(std::string("BM_Adapter") + what + "/" + std::to_string(n));
      auto r = rep.perStep.find(std::string("BM_RawBox2D") + what + "/" + std::to_string(n));
      if (a == rep.perStep.end() || r == rep.perStep.end() || r->second <= 0) continue;
      std::printf("  %5d balls: %8.1f us vs %8.1f us  ratio %.2f\n", n, a->second, r->second, a->second / r->second);
    }
  };
  ratio("Step", "at most 1.20 with 100 balls", {100, 500, 2000});
  ratio("Resting", "at most 1.20 with 50 and 500 balls", {50, 500});
  benchmark::Shutdown();
  return 0;
}
