// The level map headless, on the game's own scene and entry template with 150 levels:
// - opening the map: the scene load and the frame that fills the 150 entries;
// - one frame while the list is dragged, and one while it glides after a fling.
//   build/bench/bench_level_map --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_scratch.h"
#include "data/game_data.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"
#include "framework/gdk_ids.h"
#include "game_setup.h"

namespace {

void frame() { eng::runFrame(1.0f / 60.0f); }

/// The run's own data folder, removed when the run ends.
const std::filesystem::path& benchDir() {
  static const auto dir = bench::scratchDir("map");
  return dir;
}

/// The map for a player on level 37 with stars on the first 36 levels.
void openMap() {
  static bool once = false;
  if (!once) {
    once = true;
    eng::Log::setStderr(false);
    const auto& dir = benchDir();
    std::filesystem::create_directories(dir / "data");
    eng::setDataDir((dir / "data").string());
    eng::Prefs::open((dir / "data" / "prefs.db").string());
    app::setUp();
    GameData::setIndex(37);
    std::vector<LevelNoteModel> note;
    for (int i = 1; i < 37; ++i) note.push_back({i, 1 + i % 3});
    GameData::setLevelNoteList(note);
    eng::World::get().startUp(SceneID::SELECT);
  } else {
    eng::World::get().loadScene(SceneID::SELECT);
    eng::World::get().applyPendingSceneLoad();
  }
  frame();
}

void BM_LevelMapOpen(benchmark::State& state) {
  openMap();
  for (auto _ : state) openMap();
}
BENCHMARK(BM_LevelMapOpen)->Unit(benchmark::kMillisecond);

void BM_LevelMapDragFrame(benchmark::State& state) {
  openMap();
  for (int i = 0; i < 5; ++i) frame();
  auto* view = eng::World::get().findAny("ScrollView")->getComponent<eng::ScrollView>();
  long moved = 0, frames = 0;
  float y = -300;
  eng::Input::injectPointer(eng::PointerEvent::Down, {0, y});
  frame();
  for (auto _ : state) {
    y += 6;
    if (y > 300) {
      eng::Input::injectPointer(eng::PointerEvent::Up, {0, y});
      frame();
      y = -300;
      eng::Input::injectPointer(eng::PointerEvent::Down, {0, y});
    }
    eng::Input::injectPointer(eng::PointerEvent::Move, {0, y});
    const float before = view->verticalNormalizedPosition();
    frame();
    moved += view->verticalNormalizedPosition() != before;
    ++frames;
  }
  eng::Input::injectPointer(eng::PointerEvent::Up, {0, y});
  frame();
  // The share of frames in which the list moved: near 1 when the drag reaches the list.
  state.counters["moving"] = frames ? static_cast<double>(moved) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_LevelMapDragFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelMapFlingFrame(benchmark::State& state) {
  openMap();
  auto* view = eng::World::get().findAny("ScrollView")->getComponent<eng::ScrollView>();
  float dir = 1;
  long moved = 0, frames = 0;
  for (auto _ : state) {
    if (view->velocity().y == 0) {
      state.PauseTiming();
      dir = -dir;
      view->setVerticalNormalizedPosition(dir > 0 ? 0.1f : 0.9f);
      view->setVelocity({0, dir * 4000});
      state.ResumeTiming();
    }
    const float before = view->verticalNormalizedPosition();
    frame();
    moved += view->verticalNormalizedPosition() != before;
    ++frames;
  }
  state.counters["moving"] = frames ? static_cast<double>(moved) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_LevelMapFlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runThenCleanUp(argc, argv, benchDir()); }
