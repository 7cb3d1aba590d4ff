#pragma once
// Frame time. The window build measures real time; the headless build advances exactly
// 1/60 s per frame, so headless runs are deterministic.

namespace eng {

class Time {
 public:
  /// Scaled time of the current frame in seconds (real frame time × timeScale).
  static float deltaTime();
  /// Real time of the current frame, ignoring the time scale.
  static float unscaledDeltaTime();
  /// Scaled seconds since start-up.
  static double time();
  /// Real seconds since start-up (frame-based in headless runs).
  static double unscaledTime();
  /// The number of the current frame: 1 during the first frame.
  static long frameCount();
  static float timeScale();
  /// Sets the game speed (1 normal, 2 double, 0 paused). Negative values are taken as 0.
  static void setTimeScale(float s);
  /// Holds the game clock from the next frame on: scaled time stands still (deltaTime() is 0,
  /// so physics, tweens and timers on game time wait) while real time and `.unscaled()` tweens
  /// go on. The time scale is kept and applies again once the hold ends.
  static void setPaused(bool paused);
  static bool paused();
  /// The fixed physics step in seconds (scaled time): 1/60.
  static float fixedDeltaTime();
  static int targetFrameRate();
  /// Frame rate the window build paces to (the headless build always steps 1/60 s).
  static void setTargetFrameRate(int fps);
  /// While on, the window build steps exactly 1/60 s a frame, as headless runs always do: a
  /// game whose input is kept frame by frame plays back the same only so. Off by default.
  static void setFixedStep(bool on);
  static bool fixedStep();
  /// How many frames the window build runs for each frame it draws (1 to 8; a replay watched
  /// at 4x runs 4). Every frame still steps the same time. Headless runs, which do not draw,
  /// and the browser ignore it.
  static void setFramesPerDraw(int frames);
  static int framesPerDraw();

  /// Real seconds since the process started, as the system recorded its start (to a
  /// hundredth of a second); -1 where the system does not say.
  static double sinceProcessStart();
  /// Whether frames step by the real clock: a window whose run is neither recorded, nor a
  /// seeded script, nor on the fixed step. Only then may what is shown follow real time
  /// without changing the run.
  static bool realClock();
  /// Engine internal: the App says whether its frames step by the real clock.
  static void setRealClock(bool on);

  /// Engine internal: advances the clocks by one frame of `realDt` seconds.
  static void advance(float realDt);
  /// Engine internal: back to the start-up state (tests).
  static void reset();
};

}  // namespace eng
