#include "debug/fps_counter.h"

#include <cstdio>

#include "engine/render.h"
#include "engine/time.h"

std::string FPSCounter::label() const {
  char text[48];
  std::snprintf(text, sizeof text, "FPS:%.2f", static_cast<double>(fps));
  return text;
}

void FPSCounter::start() {
  timeleft = updateInterval;
  lastSample = static_cast<float>(eng::Time::unscaledTime());
}

void FPSCounter::update() {
  float now = static_cast<float>(eng::Time::unscaledTime());
  float dt = now - lastSample;
  if (dt <= 0) return;  // a frame of no measurable length (the first one) has no rate
  ++frames;
  lastSample = now;
  timeleft -= dt;
  accum += 1 / dt;
  if (timeleft <= 0) {
    fps = accum / frames;
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
    ++gotIntervals;
  }
}

void FPSCounter::render(eng::RenderContext& rc) {
  eng::TextStyle st;
  st.fontSize = 24;
  st.align = eng::TextAlign::UpperLeft;
  st.wrap = false;
  st.outline = 2;
  // The rectangle 0, 50, 200, 200 from the top-left corner of the screen.
  rc.drawText(label(), {-eng::kDesignWidth / 2, eng::kDesignHeight / 2 - 250, 200, 200}, st);
}
