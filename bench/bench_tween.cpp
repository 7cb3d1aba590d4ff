// Tween pass costs: one frame of many running node tweens, and the ease curves themselves.
//   build/bench/bench_tween
#include <benchmark/benchmark.h>

#include "engine/ease.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace eng;

namespace {

// N nodes, each with an endless yoyo scale tween and an endless image fade: a full board of
// pulsing bricks and then some.
void BM_TweenFrame(benchmark::State& state) {
  Log::setStderr(false);
  World::get().reset();
  Time::reset();
  Tween::install();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Node* node = World::get().sceneRoot().createChild("cell");
    auto* img = node->addComponent<Image>();
    Tween::scale(node, 1.2f, 0.5f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
    Tween::fade(img, 0.2f, 0.7f).ease(Ease::OutBounce).loops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) {
    Time::advance(1.f / 60);
    World::get().update();
  }
  state.SetItemsProcessed(state.iterations() * n * 2);
  World::get().reset();
}
BENCHMARK(BM_TweenFrame)->Arg(300)->Arg(2000);

void BM_EaseAllKinds(benchmark::State& state) {
  float t = 0;
  for (auto _ : state) {
    float sum = 0;
    for (EaseKind k : kAllEaseKinds) sum += ease(k, t);
    benchmark::DoNotOptimize(sum);
    t = t > 1 ? 0 : t + 0.001f;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kAllEaseKinds.size()));
}
BENCHMARK(BM_EaseAllKinds);

}  // namespace

BENCHMARK_MAIN();
