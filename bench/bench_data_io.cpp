// Data access costs on the game's own pieces: taking a whole board of the game's bricks from
// the pool and giving it back, and reading a full level (264 cells) through the level loader
// (file, JSON record, checks) and from text alone.
//   build/bench/bench_data_io --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_scratch.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/enemy_pool.h"
#include "framework/json_record.h"
#include "game_setup.h"
#include "gameplay/level_data.h"

namespace {

constexpr int kBenchLevel = 7;

std::filesystem::path benchDir() {
  static const auto dir = bench::scratchDir("data");
  return dir;
}

void setUp() {
  static bool once = false;
  if (once) return;
  once = true;
  eng::Log::setStderr(false);
  eng::World::get().reset();
  app::setUp();
  eng::Resources::setStreamingDirs({benchDir().string()});
}

/// Every cell of the board taken, a numbered brick of a variant that changes from cell to cell.
LevelData fullLevel() {
  LevelData d;
  d.Level = std::to_string(kBenchLevel);
  d.Star = {100, 200, 300};
  for (int id = 1; id <= level::kMaxId; ++id) d.Stage.push_back({id, 1, id % 5, 10 + id, true});
  return d;
}

// 285 of the game's bricks (the start-up pre-fill, five variants) out of the pool onto the
// board and back, with a physics step (not timed) between two cycles as a frame has.
void BM_PoolBoardCycle(benchmark::State& state) {
  setUp();
  auto& pool = EnemyPool::GetInstance();
  pool.clear();
  std::vector<std::string> paths;
  for (int v = 0; v < 5; ++v) paths.push_back(level::templatePath(1, v));
  for (const auto& p : paths) pool.CreateObj(57, p, p, nullptr);
  eng::Node* board = eng::World::get().sceneRoot().createChild("board");
  std::vector<eng::NodePtr> taken;
  taken.reserve(285);
  for (auto _ : state) {
    for (int i = 0; i < 285; ++i) {
      const std::string& p = paths[i % paths.size()];
      taken.push_back(pool.GetObj(p, p));
      board->addChild(taken.back());
    }
    for (auto& n : taken) pool.RecycleObj(n.get());
    taken.clear();
    // A frame passes between two boards in play, and its physics step takes the bodies that
    // came and went off Box2D's lists; without it they pile up from cycle to cycle.
    state.PauseTiming();
    eng::Physics::get()->step(1.0f / 60.0f);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 285);
  pool.clear();
  board->setParent(nullptr);  // the last owner lets go: the board and its bricks go now
}
BENCHMARK(BM_PoolBoardCycle);

// The level loader: the file from the streaming folder, its record and its checks.
void BM_LoadLevelFile(benchmark::State& state) {
  setUp();
  std::filesystem::create_directories(benchDir() / "Level");
  const std::string text = jsonrec::toText(fullLevel());
  std::ofstream(benchDir() / level::filePath(kBenchLevel)) << text;
  for (auto _ : state) {
    LevelData d = level::load(kBenchLevel);
    benchmark::DoNotOptimize(d.Stage.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadLevelFile);

// The same level record from text already in memory.
void BM_ReadLevelRecord(benchmark::State& state) {
  const std::string text = jsonrec::toText(fullLevel());
  for (auto _ : state) {
    LevelData back = jsonrec::fromText<LevelData>(text);
    benchmark::DoNotOptimize(back.Stage.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLevelRecord);

}  // namespace

int main(int argc, char** argv) { return bench::runThenCleanUp(argc, argv, benchDir()); }
