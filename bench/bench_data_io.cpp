// Data access costs: taking a whole board of bricks from the pool and giving it back, and
// reading a level-sized JSON record by member name.
//   build/bench_data_io
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/enemy_pool.h"
#include "framework/json_record.h"

namespace {

struct Cell {
  int type = 0;
  int row = 0;
  int col = 0;
  int num = 0;
};
JSON_RECORD(Cell, type, row, col, num)

struct Level {
  int id = 0;
  std::vector<Cell> cells;
};
JSON_RECORD(Level, id, cells)

// 285 bricks (the start-up pre-fill) out of the pool onto the board and back.
void BM_PoolBoardCycle(benchmark::State& state) {
  eng::Log::setStderr(false);
  eng::World::get().reset();
  eng::World::get().registerTemplate("Bench/brick", [](eng::Node& root) { root.createChild("label"); });
  auto& pool = EnemyPool::GetInstance();
  pool.clear();
  pool.CreateObj(285, "Bench/brick", "Bench/brick", nullptr);
  eng::Node* board = eng::World::get().sceneRoot().createChild("board");
  std::vector<eng::NodePtr> taken;
  taken.reserve(285);
  for (auto _ : state) {
    for (int i = 0; i < 285; ++i) {
      taken.push_back(pool.GetObj("Bench/brick", "Bench/brick"));
      board->addChild(taken.back());
    }
    for (auto& n : taken) pool.RecycleObj(n.get());
    taken.clear();
  }
  state.SetItemsProcessed(state.iterations() * 285);
  eng::World::get().reset();
  pool.clear();
}
BENCHMARK(BM_PoolBoardCycle);

// A level file of 11 x 60 cells.
void BM_ReadLevelRecord(benchmark::State& state) {
  Level level;
  level.id = 42;
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 11; ++c) level.cells.push_back({1 + (r + c) % 5, r, c, 10 + r});
  const std::string text = jsonrec::toText(level);
  for (auto _ : state) {
    Level back = jsonrec::fromText<Level>(text);
    benchmark::DoNotOptimize(back.cells.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLevelRecord);

}  // namespace

BENCHMARK_MAIN();
