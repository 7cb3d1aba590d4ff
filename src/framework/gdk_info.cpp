/*
 * Counts frames over short windows of real time and, in debug mode, draws the resulting rate.
 */
#include "framework/gdk_info.h"

#include <string>

#include "engine/time.h"
#include "framework/gdk_debug_mode.h"

void gdk_info::awake() { eng::Time::setTargetFrameRate(100); }
void gdk_info::start() { m_LastUpdateShowTime = static_cast<float>(eng::Time::unscaledTime()); }

void gdk_info::update() {
  ++m_FrameUpdate;
  float now = static_cast<float>(eng::Time::unscaledTime());
  // At 5 ms a frame, a window closes after about two frames: 2 / 0.01 is 200. The positive
  // threshold also keeps the divisor above zero.
  if (now - m_LastUpdateShowTime >= m_UpdateShowDeltaTime) {
    m_FPS = m_FrameUpdate / (now - m_LastUpdateShowTime);
    m_FrameUpdate = 0;
    m_LastUpdateShowTime = now;
  }
}

void gdk_info::render(eng::RenderContext& rc) {
  if (!gdk_debug_mode::isDebug) return;
  eng::TextStyle st;
  st.fontSize = kTextSize;
  st.align = eng::TextAlign::UpperLeft;
  st.wrap = false;
  // The rectangle 10, 10, 100, 100 from the top-left corner of the screen.
  eng::Rect r{-eng::kDesignWidth / 2 + kInset, eng::kDesignHeight / 2 - kInset - 100, 100, 100};
  rc.drawText("FPS: " + std::to_string(static_cast<int>(m_FPS)), r, st);
}
