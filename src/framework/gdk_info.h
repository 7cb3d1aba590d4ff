#pragma once
// The frame-rate read-out the scene manager puts above the layers of every scene.
#include "engine/node.h"
#include "engine/render.h"

/// The frame-rate read-out: "FPS: " and the measured rate at the top left, shown only when
/// the framework's debug flag is on.
class gdk_info : public eng::Component {
 public:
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
