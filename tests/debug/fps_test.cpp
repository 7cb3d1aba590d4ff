// The two frame-rate read-outs measured over headless frames of exactly 1/60 s.
#include <gtest/gtest.h>

#include "debug/fps_counter.h"
#include "framework/gdk_info.h"
#include "framework/gdk_scene_manager.h"
#include "support/engine_fixture.h"

using FpsTest = EngineTest;

// Frames last 1/60 s, so 30 are half a second, before the first interval closes; 70 in all pass
// one second and 130 pass two.
TEST_F(FpsTest, FpsCounterReadsSixtyAfterEachSecondAndFifteenBefore) {
  auto* f = scene().createChild("Fps")->addComponent<FPSCounter>();
  frames(30);
  EXPECT_FLOAT_EQ(f->fps, 15);
  EXPECT_EQ(f->label(), "FPS:15.00");
  frames(40);
  EXPECT_EQ(f->gotIntervals, 1);
  EXPECT_NEAR(f->fps, 60, 0.5);
  frames(60);
  EXPECT_EQ(f->gotIntervals, 2);
  EXPECT_EQ(f->label(), "FPS:60.00");
}

TEST_F(FpsTest, GdkInfoAsksForOneHundredFramesAndMeasuresTheRate) {
  auto* info = scene().createChild("Info")->addComponent<gdk_info>();
  EXPECT_EQ(eng::Time::targetFrameRate(), 100);
  frames(10);
  EXPECT_NEAR(info->m_FPS, 60, 0.5);
  // The target rate is static, so the 100 asked for by the component is put to 60 here.
  eng::Time::setTargetFrameRate(60);
}
