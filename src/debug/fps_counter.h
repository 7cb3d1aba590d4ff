#pragma once
// The frame-rate read-out: "FPS:" and the mean rate of the last second, two decimals, at the
// top left of the screen. Real time, so a paused or sped-up game still reads true.
#include "engine/node.h"

class FPSCounter : public eng::Component {
 public:
  /// Seconds of real time per reading.
  float updateInterval = 1.0f;
  float accum = 0;
  float frames = 0;
  float timeleft = 0;
  /// The last reading; 15 until the first interval ends.
  float fps = 15;
  float lastSample = 0;
  float gotIntervals = 0;

  /// "FPS:" followed by fps with two decimals ("FPS:59.98").
  std::string label() const;

  void start() override;
  void update() override;
  void render(eng::RenderContext& rc) override;
  bool isRenderable() const override { return true; }
};
