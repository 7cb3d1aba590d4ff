// The play screen headless, on the game's own scene, bricks and level loader:
// - a whole turn of 50 or 2,000 balls on a full level whose lower rows break;
// - the frame in which 500 or 2,000 new balls are made at the muzzle;
// - one frame with 60 to 100,000 balls in flight over a board of all 264 cells, whose
//   pillars (every other cell of every other row) never break and whose other cells go at the
//   first hit, so the balls fly among the bricks.
//   build/bench/bench_gameplay --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "bench_scratch.h"
#include "data/game_data.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/enemy_pool.h"
#include "game_setup.h"
#include "gameplay/balls.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"

namespace {

constexpr int kTurnLevel = 1;
constexpr int kPillarLevel = 2;
constexpr int kSoftTurnLevel = 3;
constexpr int kUnbreakable = 999999;  // the most a level file may hold

// Every one of the 264 cells holds a brick. Level 1: the bottom row takes 20 hits and every
// row above 50 more, so a turn of 2,000 balls breaks the lowest bricks and never clears the
// board. Level 3 is its match for 50 balls: 4 hits at the bottom and 16 more a row. Level 2:
// pillars that never break on every other cell of every other row, the rest go at one hit.
void writeLevels(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "Level");
  for (int lvl : {kTurnLevel, kPillarLevel, kSoftTurnLevel}) {
    std::ofstream f(dir / "Level" / ("Level_" + std::to_string(lvl) + "_cfg.json"));
    f << R"({"Level":")" << lvl << R"(","Star":[1,2,3],"Stage":[)";
    for (int id = 1; id <= level::kMaxId; ++id) {
      const int row = level::row(id), col = level::column(id);
      const bool pillar = row % 2 == 0 && col % 2 == 0;
      const int num = lvl == kTurnLevel       ? 20 + 50 * row
                      : lvl == kSoftTurnLevel ? 4 + 16 * row
                      : pillar                ? kUnbreakable
                                              : 1;
      f << (id > 1 ? "," : "") << R"({"ID":)" << id << R"(,"type":1,"typeID":)" << (id % 5) << R"(,"num":)" << num
        << "}";
    }
    f << "]}";
  }
}

bool turnStarted = false;

/// The run's own folder (levels and saved data), removed when the run ends.
const std::filesystem::path& benchDir() {
  static const auto dir = bench::scratchDir("gameplay");
  return dir;
}

void frame() { eng::runFrame(1.0f / 60.0f); }

EnemyBox* board() { return eng::World::get().findAny("EnemyBox")->getComponent<EnemyBox>(); }
BallBox* launcher() { return eng::World::get().findAny("BallBox")->getComponent<BallBox>(); }

/// Shown bricks on the board.
int shownBricks() {
  int n = 0;
  EnemyBox* b = board();
  for (int r = 0; r < EnemyBox::maxLine; ++r)
    for (int c = 0; c < level::kColumns; ++c)
      if (eng::Node* cell = b->cell(r, c)) n += cell->activeInHierarchy();
  return n;
}

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

/// Loads the game scene on level `lvl`; the level start panel starts it with `balls`.
void startGame(int balls, int lvl = kTurnLevel) {
  static bool once = false;
  GameData::setSelectIndex(lvl);
  if (!once) {
    once = true;
    eng::Log::setStderr(false);
    const auto& dir = benchDir();
    writeLevels(dir);
    eng::setDataDir((dir / "data").string());
    eng::Prefs::open((dir / "data" / "prefs.db").string());
    eng::Resources::setStreamingDirs({dir.string()});
    app::setUp();
    gp::setSendObserver([](const std::string& name) {
      if (name == "GAME_SHOOP_START") turnStarted = true;
    });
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

/// Whole turns from the shot to the next turn's start, a fresh board for every one.
void BM_WholeTurnOnAFullBoard(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  const int lvl = balls <= 50 ? kSoftTurnLevel : kTurnLevel;
  startGame(balls, lvl);
  long frames = 0, broken = 0;
  float deg = 60;
  for (auto _ : state) {
    state.PauseTiming();
    board()->onShowEvent(lvl);  // a fresh full board for every turn
    frame();
    turnStarted = false;
    deg = deg == 60 ? 115 : 60;
    const int before = shownBricks();
    fire(deg);
    state.ResumeTiming();
    int n = 0;
    while (!turnStarted && n < 40000) {
      frame();
      ++n;
    }
    frames += n;
    state.PauseTiming();
    broken += before - shownBricks();
    state.ResumeTiming();
  }
  state.counters["frames_per_turn"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["frames_per_cpu_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["bricks_broken_per_turn"] =
      benchmark::Counter(static_cast<double>(broken), benchmark::Counter::kAvgIterations);
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_WholeTurnOnAFullBoard)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WholeTurnOnAFullBoard)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

/// Destroys the balls waiting in the pool, so that the next ones are made from the template.
void emptyBallPool() {
  gp::send<int>("GAME_CREATE_BALL", 0);  // the launcher's balls go to the pool
  frame();
  const auto idle = PoolPlayer::Instance().GetObj()->children();  // a copy: destroy() detaches
  for (const eng::NodePtr& n : idle)
    if (n->name() == BallBox::kBallKey) n->destroy();
  frame();
}

/// The frame in which `balls` new balls are made at the muzzle (the level start panel's
/// request), with that frame's physics step: every one a first creation from the template,
/// as on a level's first turn, none taken back from the pool.
void BM_BallCreationFrame(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  startGame(50);
  for (auto _ : state) {
    state.PauseTiming();
    emptyBallPool();
    state.ResumeTiming();
    gp::send<int>("GAME_CREATE_BALL", balls);
    frame();
  }
  emptyBallPool();
  gp::send<int>("GAME_CREATE_BALL", 50);
  frame();
}
BENCHMARK(BM_BallCreationFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(10);

/// One frame with `balls` balls in flight among the pillars of a board of 264 cells: the
/// floor is taken away and a wall closes the bottom, so no ball ever comes back. The balls
/// leave one a frame so that the launch does not take minutes; the counts are taken after
/// the timed frames.
void BM_FrameWithBallsInFlight(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  startGame(balls, kPillarLevel);
  EnemyBox* b = board();
  b->onShowEvent(kPillarLevel);
  frame();
  // Every cell of the level on the board, also the rows that play keeps hidden above.
  for (int r = 0; r < EnemyBox::maxLine; ++r)
    for (int c = 0; c < level::kColumns; ++c)
      if (eng::Node* cell = b->cell(r, c)) cell->setActive(true);
  const int laidOut = shownBricks();
  eng::World::get().findAny("BallFindWay")->setActive(false);
  eng::Node* bottom = eng::World::get().sceneRoot().createChild("BottomWall");
  bottom->setLocalPosition(0, -450);
  bottom->addComponent<eng::BoxCollider>(eng::Vec2{1000, 100})->setMaterial(eng::PhysicsMaterial::bouncy());
  BallBox* bb = launcher();
  bb->dirTime = 0;
  fire(63);
  // Up to 10,000 balls the launcher fires one a frame, as in play; a larger volley goes out
  // a thousandth of it a frame, each of a frame's balls a hundredth of a degree further to
  // the left (else they would fly as one), so that 100,000 are in the air after 1,000 frames.
  const int perFrame = balls > 10000 ? balls / 1000 : 1;
  for (int n = 0; bb->isShooting && n < 40000; ++n) {
    for (int k = 1; k < perFrame && bb->isShooting; ++k) {
      const float a = (63 + 0.01f * static_cast<float>(k)) * 3.14159265f / 180;
      bb->dirPos = {std::cos(a), std::sin(a)};
      bb->OnUpdate();
    }
    if (perFrame > 1) bb->dirPos = {std::cos(63 * 3.14159265f / 180), std::sin(63 * 3.14159265f / 180)};
    frame();
  }
  for (int n = 0; n < 120; ++n) frame();  // the breakable cells in reach are gone by now
  for (auto _ : state) frame();
  // Balls inside the board: above the bottom edge of its lowest row.
  const float boardBottom = b->node()->localToWorld(level::position(0, 0)).y - level::kCell / 2;
  int flying = 0, inBoard = 0;
  for (size_t i = 0; i < bb->allBalls.size(); ++i) {
    BallMove* m = bb->ball(i);
    if (!m || m->state != BallState::Battle) continue;
    ++flying;
    inBoard += m->node()->worldPosition().y > boardBottom;
  }
  state.counters["balls_in_flight"] = flying;
  state.counters["balls_in_board"] = inBoard;
  state.counters["cells_laid_out"] = laidOut;
  state.counters["cells_at_end"] = shownBricks();
}
BENCHMARK(BM_FrameWithBallsInFlight)
    ->Arg(60)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
int main(int argc, char** argv) { return bench::runThenCleanUp(argc, argv, benchDir()); }
