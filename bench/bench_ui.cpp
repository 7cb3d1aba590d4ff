// UI costs: raycasts into a 2,000-node tree, a frame of a 200-row scroll list being dragged
// (events, layout, scrolling), and the per-frame cost of the headless ImGui pass.
//   build/bench/bench_ui
#include <benchmark/benchmark.h>

#include "engine/app.h"
#include "engine/imgui_layer.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace eng;

namespace {
// 40 panels of 50 buttons over the whole screen; every other panel is inactive.
void buildGrid() {
  World::get().reset();
  Node& root = World::get().sceneRoot();
  for (int g = 0; g < 40; ++g) {
    Node* panel = root.createChild("panel");
    panel->setSize({720, 1280});
    // Odd panels are switched off below. Of the 20 active ones, the ten with g divisible by 4 take
    // no rays themselves and the other ten do: panel 4 doesn't, panel 6 does.
    panel->addComponent<Image>()->raycastTarget = g % 4 != 0;
    for (int i = 0; i < 50; ++i) {
      Node* n = panel->createChild("cell");
      n->setSize({60, 60});
      // Ten columns by five rows at a pitch of 70, centred across the panel: x runs from -315 to
      // 315 and, for g = 0, y from -175 to 105. Adding g lifts each panel's buttons one unit above
      // the previous panel's, so the stacked grids don't coincide exactly.
      n->setLocalPosition(static_cast<float>((i % 10) * 70 - 315), static_cast<float>((i / 10) * 70 - 175 + g));
      n->addComponent<Image>();
      n->addComponent<Button>();
    }
    if (g % 2) panel->setActive(false);
  }
}

void BM_UiRaycast(benchmark::State& st) {
  buildGrid();
  float x = -350, y = -600;
  for (auto _ : st) {
    // x repeats after 53 steps and y after 42. These share no factor, so the point sweeps the
    // screen over 2,226 positions instead of retracing one diagonal.
    x = x > 350 ? -350 : x + 13.7f;
    y = y > 600 ? -600 : y + 29.3f;
    benchmark::DoNotOptimize(Ui::raycast({x, y}));
  }
  World::get().reset();
}
BENCHMARK(BM_UiRaycast);

void BM_UiScrollListFrame(benchmark::State& st) {
  World::get().reset();
  Time::reset();
  Input::reset();
  Ui::install();
  Node& root = World::get().sceneRoot();
  Node* view = root.createChild("view");
  view->setSize({600, 1000});
  view->addComponent<Image>();
  view->addComponent<RectMask>();
  Node* content = view->createChild("content");
  // Both anchors lie on the view's top edge and the pivot is the list's own top, so added height
  // extends it downwards.
  content->rect().anchorMin = {0, 1};
  content->rect().anchorMax = {1, 1};
  content->rect().pivot = {0.5f, 1};
  content->setSize({0, 0});
  content->addComponent<VerticalLayoutGroup>()->spacing = 8;
  content->addComponent<ContentSizeFitter>();
  for (int i = 0; i < 200; ++i) {
    Node* row = content->createChild("row");
    row->addComponent<Image>();
    row->addComponent<LayoutElement>()->preferredHeight = 90;
    row->addComponent<Button>();
  }
  auto* sv = view->addComponent<ScrollView>();
  sv->content = content;
  sv->horizontal = false;
  // One frame before the timed loop keeps the first layout of the 200 rows out of the measurement.
  runFrame();
  float y = 0;
  Input::injectPointer(PointerEvent::Down, {0, y});
  for (auto _ : st) {
    y += 3;
    // The drag climbs 3 units a frame. Past 400 the pointer is released and pressed again at -400,
    // so the jump back starts a new drag and isn't itself an 800-unit drag the other way.
    if (y > 400) {
      Input::injectPointer(PointerEvent::Up, {0, y});
      y = -400;
      Input::injectPointer(PointerEvent::Down, {0, y});
    }
    Input::injectPointer(PointerEvent::Move, {0, y});
    runFrame();
  }
  World::get().reset();
}
BENCHMARK(BM_UiScrollListFrame);

void BM_ImGuiEmptyFrame(benchmark::State& st) {
  World::get().reset();
  ImGuiLayer::install();
  World::get().sceneRoot().createChild("empty");
  for (auto _ : st) runFrame();
  World::get().reset();
}
BENCHMARK(BM_ImGuiEmptyFrame);
}  // namespace

BENCHMARK_MAIN();
