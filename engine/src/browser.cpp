// The browser's side of a run: the frame step on the page's animation frames, the game's own
// frame timer, the save copied to the browser's storage after each commit, and the read-outs
// the page's tests ask for (C functions the page calls by name).
#if defined(__EMSCRIPTEN__)
#include "browser.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "browser_store.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "nlohmann/json.hpp"

namespace eng::browser {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
};
Loop* g_loop = nullptr;

// The game's frame timer: milliseconds of work of each of the last frames (the frame step with
// its drawing, without the browser's wait for the next display frame).
constexpr size_t kKeptFrames = 10000;
std::vector<float> g_work;
size_t g_nextSlot = 0;
long g_frames = 0;

void recordWork(double ms) {
  if (g_work.size() < kKeptFrames)
    g_work.push_back(static_cast<float>(ms));
  else
    g_work[g_nextSlot] = static_cast<float>(ms);
  g_nextSlot = (g_nextSlot + 1) % kKeptFrames;
  ++g_frames;
}

void step(void*) {
  const double start = emscripten_get_now();
  const bool goOn = g_loop->frame();
  recordWork(emscripten_get_now() - start);
  // When each scene's first frame was drawn, in the page's clock (ms after navigation).
  static std::string shown;
  if (const std::string& scene = World::get().currentSceneName(); scene != shown) {
    shown = scene;
    EM_ASM(
        {
          if (!(UTF8ToString($0) in Module.bvScenes)) Module.bvScenes[UTF8ToString($0)] = performance.now();
        },
        scene.c_str());
  }
  if (g_frames == 1) EM_ASM({ Module.bvFirstFrameAt = performance.now(); });
  if (takeStoreChanged()) {
    EM_ASM({ Module.bvSyncStore(); });
  }
  if (!goOn) {
    emscripten_cancel_main_loop();
    g_loop->finish();
    EM_ASM({ Module.bvSyncStore(); });
    delete g_loop;
    g_loop = nullptr;
  }
}

std::string& answer() {
  static std::string s;
  return s;
}

}  // namespace

void runLoop(std::function<bool()> frame, std::function<void()> finish) {
  g_loop = new Loop{std::move(frame), std::move(finish)};
  // The caller's stack stays as it is: the browser enters the loop instead of returning.
  emscripten_set_main_loop_arg(step, nullptr, 0, 1);
}

}  // namespace eng::browser

extern "C" {

/// {"frames": frames run, "work": [ms of each kept frame, oldest first]}
EMSCRIPTEN_KEEPALIVE const char* bv_frame_times() {
  using eng::browser::g_nextSlot, eng::browser::g_work, eng::browser::kKeptFrames;
  std::vector<float> inOrder;
  inOrder.reserve(g_work.size());
  const size_t first = g_work.size() < kKeptFrames ? 0 : g_nextSlot;
  for (size_t i = 0; i < g_work.size(); ++i) inOrder.push_back(g_work[(first + i) % g_work.size()]);
  eng::browser::answer() = nlohmann::json{{"frames", eng::browser::g_frames}, {"work", inOrder}}.dump();
  return eng::browser::answer().c_str();
}

/// Forgets the kept frame times (a measurement starts from here).
EMSCRIPTEN_KEEPALIVE void bv_frame_times_reset() {
  eng::browser::g_work.clear();
  eng::browser::g_nextSlot = 0;
}

/// The scene that is loaded.
EMSCRIPTEN_KEEPALIVE const char* bv_scene() {
  eng::browser::answer() = eng::World::get().currentSceneName();
  return eng::browser::answer().c_str();
}

/// The world rectangle {"x","y","w","h"} of the first active node named `name` in the scene
/// (origin at the screen centre, y up), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* bv_node_rect(const char* name) {
  eng::Node* n = eng::World::get().find(name);
  if (!n) return "";
  const eng::Rect r = n->worldRect();
  eng::browser::answer() = nlohmann::json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}.dump();
  return eng::browser::answer().c_str();
}

/// The texts of the labels in and under the first active node named `name`, as a JSON list
/// (["Play"]), or "" when there is no such node.
EMSCRIPTEN_KEEPALIVE const char* bv_node_texts(const char* name) {
  eng::Node* n = eng::World::get().find(name);
  if (!n) return "";
  nlohmann::json texts = nlohmann::json::array();
  std::vector<eng::Text*> labels;
  n->getComponentsInChildren<eng::Text>(labels);
  for (eng::Text* t : labels) texts.push_back(t->text());
  eng::browser::answer() = texts.dump();
  return eng::browser::answer().c_str();
}

/// A stored value as text ("" when the key is not stored), and as a whole number.
EMSCRIPTEN_KEEPALIVE const char* bv_pref_text(const char* key) {
  eng::browser::answer() = eng::Prefs::isOpen() ? eng::Prefs::get().getString(key) : "";
  return eng::browser::answer().c_str();
}
EMSCRIPTEN_KEEPALIVE int bv_pref_int(const char* key) {
  return eng::Prefs::isOpen() ? eng::Prefs::get().getInt(key) : 0;
}
}
#endif
