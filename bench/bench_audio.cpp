// Sound player costs on the silent clock: a frame in which many balls hit bricks (the hit
// source drops all but one) and a few effects start on the pooled sources.
//   build/bench/bench_audio
#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_music.h"

using namespace eng;

namespace {

// `hits` hit sounds and 3 pooled effects per frame, then the frame's poll.
void BM_SoundFrame(benchmark::State& state) {
  Log::setStderr(false);
  World::get().reset();
  Time::reset();
  gdk_music& music = gdk_music::Instance();
  music.resetForTests();
  const int hits = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Time::advance(1.f / 60);
    for (int i = 0; i < hits; ++i) music.PlayHitSound();
    music.PlaySound(AudioID::bomb);
    music.PlaySound(AudioID::click);
    music.PlaySound(AudioID::balladdone);
    music.update();
    World::get().endFrame();
  }
  state.counters["pooled"] =
      static_cast<double>(music.usedSoundAudioSourceList.size() + music.unusedSoundAudioSourceList.size());
  state.SetItemsProcessed(state.iterations() * (hits + 3));
  World::get().reset();
}
BENCHMARK(BM_SoundFrame)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
