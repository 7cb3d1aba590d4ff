// One frame without drawing (the fixed physics steps for the time that passed, update, the
// GUI pass, the end-of-frame flush), drawing the world, and the window-side hooks.
#include <SDL.h>

#include "app_parts.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "engine/process_state.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/world.h"

namespace eng {

namespace {
double g_fixedAcc = 0;
}

void resetFrameClock() { g_fixedAcc = 0; }

void runFrame(float dt) {
  Time::advance(dt);
  Script::tick();
  Input::beginFrame();
  deliverMessages();  // results of the host arrive between frames
  World& w = World::get();
  w.beginFrame();
  g_fixedAcc += Time::deltaTime();
  float fdt = Time::fixedDeltaTime();
  int steps = 0;
  while (g_fixedAcc + 1e-6 >= fdt && steps < 8) {
    w.fixedStep(fdt);
    g_fixedAcc -= fdt;
    ++steps;
  }
  if (steps == 8 && g_fixedAcc > fdt) g_fixedAcc = 0;  // too far behind: drop the backlog
  w.update();
  w.lateUpdate();
  w.gui();
  w.endFrame();
}

std::vector<std::function<void(const SDL_Event*)>>& sdlEventHooks() {
  static std::vector<std::function<void(const SDL_Event*)>> v;
  return v;
}

std::vector<std::function<void()>>& presentHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}

void drawWorld(RenderContext& rc) {
  auto& sdl = static_cast<SdlRenderContext&>(rc);
  sdl.drawTree(&World::get().sceneRoot());
  sdl.drawTree(&World::get().persistentRoot());
  for (auto& fn : overlayDrawers()) guardCall("overlay draw", [&] { fn(rc); });
}

std::vector<std::function<void(RenderContext&)>>& overlayDrawers() {
  static std::vector<std::function<void(RenderContext&)>> v;
  return v;
}

namespace {
const bool kProcessState =
    ProcessState::add({"frame clock", ResetStage::Engine, Lifetime::Process, [] { resetFrameClock(); }});
}  // namespace

}  // namespace eng
