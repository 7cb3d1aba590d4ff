// Event center costs per dispatch: a turn start reaches about ten boxes, a ball-count change
// a handful, and the trace adds its JSON line only when it is open.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/gdk_center.h"

namespace {

struct Listener {
  int sum = 0;
  void onTurn() { ++sum; }
  void onCount(const std::vector<int>& n) { sum += static_cast<int>(n.size()); }
};

void BM_DispatchNoArgument(benchmark::State& state) {
  auto& center = gdk_center::Instance();
  center.clearForTests();
  std::vector<Listener> boxes(static_cast<size_t>(state.range(0)));
  for (auto& b : boxes) center.AddEventListener("GAME_SHOOP_START", &b, &Listener::onTurn);
  for (auto _ : state) center.DispachEvent("GAME_SHOOP_START");
  benchmark::DoNotOptimize(boxes.front().sum);
  center.clearForTests();
}
BENCHMARK(BM_DispatchNoArgument)->Arg(1)->Arg(10)->Arg(100);

void BM_DispatchList(benchmark::State& state) {
  auto& center = gdk_center::Instance();
  center.clearForTests();
  std::vector<Listener> boxes(4);
  for (auto& b : boxes) center.AddEventListener("GAME_BALL_NUM_CHANGE", &b, &Listener::onCount);
  std::vector<int> counts{12, 50};
  for (auto _ : state) center.DispachEvent("GAME_BALL_NUM_CHANGE", counts);
  benchmark::DoNotOptimize(boxes.front().sum);
  center.clearForTests();
}
BENCHMARK(BM_DispatchList);

// A view's OnLoad/UnLoad pair on a name that already has ten handlers.
void BM_AddAndRemove(benchmark::State& state) {
  auto& center = gdk_center::Instance();
  center.clearForTests();
  std::vector<Listener> boxes(10);
  for (auto& b : boxes) center.AddEventListener("GAME_WIN", &b, &Listener::onTurn);
  Listener view;
  for (auto _ : state) {
    center.AddEventListener("GAME_WIN", &view, &Listener::onTurn);
    center.RemoveEventListener("GAME_WIN", &view, &Listener::onTurn);
  }
  center.clearForTests();
}
BENCHMARK(BM_AddAndRemove);

}  // namespace

BENCHMARK_MAIN();
