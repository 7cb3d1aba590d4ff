// One physics step of a full board: 11 x 20 static 64-unit cells packed edge to edge (the
// seams between them are what balls hit in play), ten free rows below them where the balls
// fly, four walls around, and N balls of radius 9 in flight at 1,200 units/s. The same
// bodies are stepped through the engine's adapter (nodes, sync, kept speed, contact
// delivery) and through raw Box2D, the same number of steps from the same start, and the
// ratio of the two is printed at the end.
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
  }
  for (const auto& w : l.walls) {
    Node* n = root.createChild("wall");
    n->setLocalPosition(w.pos.x, w.pos.y);
    n->addComponent<BoxCollider>(w.size);
  }
  for (size_t i = 0; i < l.ballPos.size(); ++i) {
    Node* n = root.createChild("ball");
    n->setLayer(kBallLayer);
    n->setLocalPosition(l.ballPos[i].x, l.ballPos[i].y);
    auto* rb = n->addComponent<RigidBody>(BodyType::Dynamic);
    rb->setBullet(true);
    rb->setFixedRotation(true);
    rb->setKeepSpeed(true);
    n->addComponent<CircleCollider>(kBallRadius)->setMaterial(PhysicsMaterial::bouncy());
    rb->setVelocity(l.ballVel[i]);
  }
}

void BM_AdapterStep(benchmark::State& state) {
  buildAdapterScene(makeLayout(static_cast<int>(state.range(0))));
  eng::Physics* phys = eng::Physics::get();
  for (int i = 0; i < kWarmUpSteps; ++i) phys->step(kDt);
  for (auto _ : state) phys->step(kDt);
  state.counters["bodies"] = phys->bodyCount();
  eng::World::get().reset();
}

// ---------------------------------------------------------------- raw Box2D

void BM_RawBox2DStep(benchmark::State& state) {
  Layout l = makeLayout(static_cast<int>(state.range(0)));
  b2World world(b2Vec2(0, 0));
  auto addStatic = [&](eng::Vec2 p, eng::Vec2 size) {
    b2BodyDef bd;
    bd.position.Set(p.x / kPpm, p.y / kPpm);
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(size.x / 2 / kPpm, size.y / 2 / kPpm);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.4f;
    fd.filter.categoryBits = 1;
    b->CreateFixture(&fd);
  };
  for (eng::Vec2 p : l.cells) addStatic(p, {kCell, kCell});
  for (const auto& w : l.walls) addStatic(w.pos, w.size);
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
  for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kDt, 8, 3);
  for (auto _ : state) world.Step(kDt, 8, 3);
  state.counters["bodies"] = world.GetBodyCount();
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
  std::printf("\nadapter step / raw Box2D step (goal: at most 1.20 with 100 balls)\n");
  for (int n : {100, 500, 2000}) {
    auto a = rep.perStep.find("BM_AdapterStep/" + std::to_string(n));
    auto r = rep.perStep.find("BM_RawBox2DStep/" + std::to_string(n));
    if (a == rep.perStep.end() || r == rep.perStep.end() || r->second <= 0) continue;
    std::printf("  %5d balls: %8.1f us vs %8.1f us  ratio %.2f\n", n, a->second, r->second, a->second / r->second);
  }
  benchmark::Shutdown();
  return 0;
}
