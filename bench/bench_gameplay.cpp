// The play screen headless: a whole 50-ball turn on a full board, and the cost of one frame
// with 60 or 500 balls in flight over the 264 cells of a full level.
//   build/bench/bench_gameplay
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "content.h"
#include "content_gameplay.h"
#include "data/game_data.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "gameplay/balls.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"

namespace {

constexpr int kLevel = 1;

// Every one of the 264 cells holds a brick that no turn can clear.
void writeFullLevel(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "Level");
  std::ofstream f(dir / "Level" / "Level_1_cfg.json");
  f << R"({"Level":"1","Star":[1,2,3],"Stage":[)";
  for (int id = 1; id <= 264; ++id)
    f << (id > 1 ? "," : "") << R"({"ID":)" << id << R"(,"type":1,"typeID":)" << (id % 5) << R"(,"num":1000000})";
  f << "]}";
}

bool turnStarted = false;

void frame() { eng::runFrame(1.0f / 60.0f); }

EnemyBox* board() { return eng::World::get().findAny("EnemyBox")->getComponent<EnemyBox>(); }
BallBox* launcher() { return eng::World::get().findAny("BallBox")->getComponent<BallBox>(); }

/// Loads the game scene on a full board; the level start panel starts it with `balls`.
void startGame(int balls) {
  static bool once = false;
  if (!once) {
    once = true;
    eng::Log::setStderr(false);
    auto dir = std::filesystem::temp_directory_path() / ("bv-bench-gameplay-" + std::to_string(::getpid()));
    writeFullLevel(dir);
    eng::setDataDir((dir / "data").string());
    eng::Prefs::open((dir / "data" / "prefs.db").string());
    eng::Resources::setStreamingDirs({dir.string()});
    content::registerAll();
    content::installGameSystems();
    gp::setSendObserver([](const std::string& name) {
      if (name == "GAME_SHOOP_START") turnStarted = true;
    });
    GameData::setSelectIndex(kLevel);
    eng::World::get().startUp("GameScene");
  } else {
    eng::World::get().loadScene("GameScene");
    eng::World::get().applyPendingSceneLoad();
  }
  for (int i = 0; i < 3; ++i) frame();
  if (balls != 50) gp::send<int>("GAME_CREATE_BALL", balls);
  frame();
}

void fire(float deg) {
  const float a = deg * 3.14159265f / 180;
  gp::send<eng::Vec2>("GAME_BALL_FORCE", {std::cos(a), std::sin(a)});
}

void BM_WholeTurnOnAFullBoard(benchmark::State& state) {
  startGame(50);
  long frames = 0;
  float deg = 60;
  for (auto _ : state) {
    state.PauseTiming();
    board()->onShowEvent(kLevel);  // a fresh full board for every turn
    frame();
    turnStarted = false;
    deg = deg == 60 ? 115 : 60;
    fire(deg);
    state.ResumeTiming();
    int n = 0;
    while (!turnStarted && n < 20000) {
      frame();
      ++n;
    }
    frames += n;
  }
  state.counters["frames_per_turn"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["frames_per_cpu_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeTurnOnAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(20);

/// One frame with `balls` balls in flight: the floor is taken away and a wall closes the
/// bottom, so no ball ever comes back.
void BM_FrameWithBallsInFlight(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  startGame(balls);
  eng::World::get().findAny("BallFindWay")->setActive(false);
  eng::Node* bottom = eng::World::get().sceneRoot().createChild("BottomWall");
  bottom->setLocalPosition(0, -450);
  bottom->addComponent<eng::BoxCollider>(eng::Vec2{1000, 100})->setMaterial(eng::PhysicsMaterial::bouncy());
  fire(63);
  BallBox* bb = launcher();
  for (int n = 0; bb->isShooting && n < 40000; ++n) frame();
  int flying = 0;
  for (size_t i = 0; i < bb->allBalls.size(); ++i) flying += bb->ball(i) && bb->ball(i)->state == BallState::Battle;
  for (auto _ : state) frame();
  state.counters["balls_in_flight"] = flying;
}
BENCHMARK(BM_FrameWithBallsInFlight)->Arg(60)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Tear the scene down while every service it talks to still exists (there is no App here
  // to do it before the statics go).
  eng::World::get().reset();
  return 0;
}
