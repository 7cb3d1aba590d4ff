#include "engine/time.h"

#include "engine/process_state.h"

namespace eng {
namespace {
struct TimeState {
  float dt = 0, udt = 0;
  double t = 0, ut = 0;
  long frames = 0;
  float scale = 1;
  bool paused = false;
  int fps = 60;
  bool fixedStep = false;
  int framesPerDraw = 1;
};
TimeState g;
}  // namespace

float Time::deltaTime() { return g.dt; }
float Time::unscaledDeltaTime() { return g.udt; }
double Time::time() { return g.t; }
double Time::unscaledTime() { return g.ut; }
long Time::frameCount() { return g.frames; }
float Time::timeScale() { return g.scale; }
void Time::setTimeScale(float s) { g.scale = s < 0 ? 0 : s; }
void Time::setPaused(bool paused) { g.paused = paused; }
bool Time::paused() { return g.paused; }
float Time::fixedDeltaTime() { return 1.0f / 60.0f; }
int Time::targetFrameRate() { return g.fps; }
void Time::setTargetFrameRate(int fps) { g.fps = fps; }

void Time::setFixedStep(bool on) { g.fixedStep = on; }
bool Time::fixedStep() { return g.fixedStep; }
void Time::setFramesPerDraw(int frames) { g.framesPerDraw = frames < 1 ? 1 : frames > 8 ? 8 : frames; }
int Time::framesPerDraw() { return g.framesPerDraw; }

void Time::advance(float realDt) {
  g.udt = realDt;
  g.dt = g.paused ? 0 : realDt * g.scale;
  g.t += g.dt;
  g.ut += realDt;
  ++g.frames;
}

void Time::reset() { g = TimeState{}; }

namespace {
const bool kProcessState = ProcessState::add({"time", ResetStage::Engine, Lifetime::Process, [] { Time::reset(); }});
}  // namespace

}  // namespace eng
