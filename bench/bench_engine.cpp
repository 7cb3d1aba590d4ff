// Engine core costs: one headless frame of a 2,000-node tree, and preference writes.
//   build/bench_engine
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/world.h"
#include "render_sdl.h"

using namespace eng;

namespace {
// Adds one float per update, so a frame over the tree spends its time on reaching the components
// rather than on their work.
struct Spin : Component {
  float t = 0;
  void update() override { t += Time::deltaTime(); }
};

// 2,000 nodes under 40 groups; every other node inactive; each carries an image.
void buildTree() {
  // The library may call a benchmark function several times while it settles the iteration count;
  // the reset makes each call start from 2,000 cells instead of adding to the last tree.
  World::get().reset();
  Node& root = World::get().sceneRoot();
  for (int g = 0; g < 40; ++g) {
    Node* group = root.createChild("group");
    for (int i = 0; i < 50; ++i) {
      Node* n = group->createChild("cell");
      n->setSize({60, 60});
      // Columns are 7 units apart, from -175 at i = 0 to 168 at i = 49, and rows 30 apart, from
      // -600 to 570, so the 60-unit cells overlap heavily.
      n->setLocalPosition(static_cast<float>(i * 7 - 175), static_cast<float>(g * 30 - 600));
      n->addComponent<Image>()->setColor(Color(0.3f, 0.6f, 0.9f, 1));
      n->addComponent<Spin>();
      // Odd i go inactive, 25 of each 50, which leaves 1,000 active cells.
      if (i % 2) n->setActive(false);
    }
  }
}

// A draw context that only collects what would be drawn: the "draw preparation" part.
struct CollectContext : RenderContext {
  long n = 0;
  void drawSprite(const Sprite&, const Rect&, float, Color) override { ++n; }
  // A rectangle without a positive width adds nothing to the count.
  void fillRect(const Rect& r, Color) override { n += r.w > 0; }
  void drawText(const std::string&, const Rect&, const TextStyle&) override { ++n; }
  Vec2 measureText(const std::string&, const TextStyle&, float) override { return {}; }
  void pushClip(const Rect&) override {}
  void popClip() override {}
  void pushAlpha(float) override {}
  void popAlpha() override {}
  float alpha() const override { return 1; }
  void drawGeometry(const Sprite*, const std::vector<Vertex>&, const std::vector<int>&) override {}
  long drawCalls() const override { return n; }
};

// Draws a node's own components before its children. An inactive node returns first, so its whole
// subtree is skipped even where the children are active themselves.
void walk(Node* node, RenderContext& rc) {
  if (!node->activeSelf()) return;
  for (auto& c : node->components())
    if (c->isRenderable() && c->enabled()) c->render(rc);
  for (auto& ch : node->children()) walk(ch.get(), rc);
}

void BM_Frame2000Nodes(benchmark::State& state) {
  Log::setStderr(false);
  buildTree();
  CollectContext rc;
  for (auto _ : state) {
    runFrame(1.0f / 60.0f);
    // Cleared for each frame, so the "drawn" counter holds the last frame's draws and not a sum
    // over the iterations.
    rc.n = 0;
    walk(&World::get().sceneRoot(), rc);
    benchmark::DoNotOptimize(rc.n);
  }
  state.counters["drawn"] = static_cast<double>(rc.n);
  World::get().reset();
}
BENCHMARK(BM_Frame2000Nodes)->Unit(benchmark::kMicrosecond);

// The same frame rasterised by the software renderer (what a headless screenshot costs).
void BM_Frame2000NodesSoftwareRaster(benchmark::State& state) {
  Log::setStderr(false);
  buildTree();
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
  {
    // The inner scope ends the context's life before the renderer it was given is destroyed; the
    // surface goes last because the software renderer draws into it.
    SdlRenderContext ctx(r);
    for (auto _ : state) {
      runFrame(1.0f / 60.0f);
      ctx.beginFrame(Color(0, 0, 0, 1));
      ctx.drawTree(&World::get().sceneRoot());
      // SDL may queue draw commands, so the flush makes the rasterising happen inside the timed
      // iteration.
      SDL_RenderFlush(r);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surf);
  World::get().reset();
}
BENCHMARK(BM_Frame2000NodesSoftwareRaster)->Unit(benchmark::kMicrosecond);

void BM_PrefsWrite(benchmark::State& state) {
  Log::setStderr(false);
  // The process id keeps runs going on at the same time out of each other's store.
  auto dir = std::filesystem::temp_directory_path() / ("bv-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Prefs::open((dir / "prefs.sqlite").string());
  int i = 0;
  // The value goes up with each write, so no write repeats the one already stored.
  for (auto _ : state) Prefs::get().setInt("coin", ++i);
  // Closed before the directory is deleted, so the database is not removed while open.
  Prefs::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefsRead(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("bv-bench-r-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Prefs::open((dir / "prefs.sqlite").string());
  // Stored once outside the timed loop, which then reads the same key over and over.
  Prefs::get().setString("levelNote", "[{\"index\":1,\"stars\":3}]");
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::get().getString("levelNote"));
  Prefs::close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsRead)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
