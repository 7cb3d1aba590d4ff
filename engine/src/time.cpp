/*
 * Keeps the frame clock. Each advance() moves two times on by one frame: game time, which pausing
 * and the scale act on, and unscaled time, which they don't. The getters read one shared state, so
 * their values stand still until the next advance(). Apart from that, it works out the age of the
 * process from the kernel's figures.
 */
#include "engine/time.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/process_state.h"

namespace eng {
namespace {
struct TimeState {
  float dt = 0, udt = 0;
  // Doubles, since adding many short frames to a float would lose more and more of each.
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
// A negative scale becomes 0, so game time can stop but not be scaled backwards.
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

// With 0.02 s and a scale of 0.5, game time gains 0.01 and unscaled time 0.02. When paused, game
// time gains nothing, while unscaled time and the frame count go on.
void Time::advance(float realDt) {
  g.udt = realDt;
  g.dt = g.paused ? 0 : realDt * g.scale;
  g.t += g.dt;
  g.ut += realDt;
  ++g.frames;
}

namespace {
bool gRealClock = false;  // set by the App for its run
}  // namespace

void Time::reset() {
  g = TimeState{};
  gRealClock = false;
}

namespace {
const bool kProcessState = ProcessState::add({"time", ResetStage::Engine, Lifetime::Process, [] { Time::reset(); }});
}  // namespace

double Time::sinceProcessStart() {
#if defined(__linux__)
  // The 22nd field of /proc/self/stat: the start in clock ticks since boot. The command name
  // before it may hold spaces and parentheses, so the fields are counted after its last ')'.
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  unsigned long long start = 0;
  // Starts in field 2 at the parenthesis and counts spaces, stopping just behind the one before
  // field 22.
  for (int field = 2; *p && field < 22; ++p)
    if (*p == ' ') ++field;
  if (std::sscanf(p, "%llu", &start) != 1) return -1;
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  // Both sides count from boot: at 100 ticks a second a start of 50000 is 500 s, so 512.5 s now
  // gives 12.5.
  const double since = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
                       static_cast<double>(start) / static_cast<double>(ticks);
  return since >= 0 ? since : -1;
#else
  return -1;
#endif
}

bool Time::realClock() { return gRealClock && !fixedStep(); }
void Time::setRealClock(bool on) { gRealClock = on; }

}  // namespace eng
