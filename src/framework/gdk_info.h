#pragma once
// The frame-rate read-out the scene manager puts above the layers of every scene.
#include "engine/node.h"
#include "engine/render.h"

/// The frame-rate read-out: "FPS: " and the measured rate at the top left, shown only when
/// the framework's debug flag is on.
class gdk_info : public eng::Component {
 public:
  /// The read-out's line: 10 units from the top-left corner, 20-point text. What else sits at
  /// the top of the screen in debug mode (the console) starts below kLineBottom.
  static constexpr float kInset = 10;
  static constexpr int kTextSize = 20;
  static constexpr float kLineBottom = kInset + kTextSize * 1.5f;
  float m_LastUpdateShowTime = 0;
  float m_UpdateShowDeltaTime = 0.01f;
  int m_FrameUpdate = 0;
  float m_FPS = 0;
  void awake() override;
  void start() override;
  void update() override;
  void render(eng::RenderContext& rc) override;
  bool isRenderable() const override { return true; }
};
