// The immediate-mode GUI pass run headless: components draw panels in onGui(), Chinese
// glyphs are in the atlas, and the pointer over a panel does not reach the game below.
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/imgui_layer.h"
#include "engine/render.h"
#include "ui_fixture.h"

using namespace eng;

namespace {
// A small editor panel at a fixed place: 300 x 200 at the top-left of the screen.
struct Panel : Component {
  int frames = 0, saved = 0;
  bool lateUpdateSawFrame = false;
  void lateUpdate() override { lateUpdateSawFrame = ImGui::GetFrameCount() > 0; }
  void onGui() override {
    ++frames;
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("关卡编辑器");
    ImGui::Text("弹球 %d", frames);
    ImGui::SetCursorPos(ImVec2(20, 60));
    if (ImGui::Button("保存", ImVec2(200, 80))) ++saved;
    ImGui::End();
  }
};

class ImGuiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ImGuiLayer::requireGlyphs("辑");  // not among the common characters
    ImGuiLayer::install();
  }
  // World coordinates of a screen pixel.
  static Vec2 px(float x, float y) { return {x - kDesignWidth / 2, kDesignHeight / 2 - y}; }
};
}  // namespace

TEST_F(ImGuiTest, AComponentDrawsAPanelWithChineseTextHeadless) {
  ASSERT_TRUE(ImGuiLayer::active());
  auto* p = scene().createChild("Editor")->addComponent<Panel>();
  frames(2);
  EXPECT_EQ(p->frames, 2);
  EXPECT_TRUE(p->lateUpdateSawFrame);
  EXPECT_GT(ImGuiLayer::lastVertexCount(), 40u);  // the frame, the title bar and 11 glyphs
  EXPECT_GT(ImGuiLayer::lastCommandCount(), 0u);
  EXPECT_FLOAT_EQ(ImGui::GetIO().DisplaySize.x, 720);
  EXPECT_FLOAT_EQ(ImGui::GetIO().DisplaySize.y, 1280);
  if (fontPath().empty()) GTEST_SKIP() << "no CJK font on this machine";
  for (char32_t c : {U'关', U'卡', U'编', U'辑', U'器', U'弹', U'球', U'保', U'存', U'A'})
    EXPECT_TRUE(ImGuiLayer::atlasHasGlyph(c)) << static_cast<unsigned>(c);
  EXPECT_FALSE(ImGuiLayer::atlasHasGlyph(U'瞰'));  // not common and not asked for
  ImGuiLayer::requireGlyphs("瞰 and 弹");
  EXPECT_FALSE(ImGuiLayer::atlasHasGlyph(U'瞰'));  // the atlas is rebuilt between frames
  frames(1);
  EXPECT_TRUE(ImGuiLayer::atlasHasGlyph(U'瞰'));
  EXPECT_TRUE(ImGuiLayer::atlasHasGlyph(U'弹'));
  EXPECT_GT(ImGuiLayer::lastVertexCount(), 40u);
}

TEST_F(ImGuiTest, TheFontAtlasIsBuiltOnlyOnceSomethingUsesTheGui) {
  frames(3);
  EXPECT_FALSE(ImGuiLayer::fontAtlasBuilt());  // start-up does not pay for it
  EXPECT_EQ(ImGuiLayer::lastVertexCount(), 0u);
  scene().createChild("Editor")->addComponent<Panel>();
  frames(1);
  EXPECT_FALSE(ImGuiLayer::fontAtlasBuilt());
  frames(1);
  EXPECT_TRUE(ImGuiLayer::fontAtlasBuilt());
  EXPECT_GT(ImGuiLayer::lastVertexCount(), 40u);
}

TEST_F(ImGuiTest, APressOverAPanelBelongsToImGuiAndNotToTheGameBelow) {
  auto* panel = scene().createChild("Editor")->addComponent<Panel>();
  int gameClicks = 0;
  box(scene(), "Back", {0, 0}, {720, 1280})->addComponent<Button>()->onClick.add([&] { ++gameClicks; });
  frames(1);  // the panel exists from now on

  tap(px(120, 100));  // on the panel's button
  frames(1);
  EXPECT_EQ(panel->saved, 1);
  EXPECT_EQ(gameClicks, 0);
  drag(px(120, 100), px(600, 900), 3);  // a press that starts on the panel stays ImGui's
  EXPECT_EQ(gameClicks, 0);

  tap(px(500, 700));  // away from the panel
  frames(1);
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(panel->saved, 1);
}

TEST_F(ImGuiTest, ResetEndsTheContextAndInstallStartsAFreshOne) {
  scene().createChild("Editor")->addComponent<Panel>();
  frames(1);
  World::get().reset();
  EXPECT_FALSE(ImGuiLayer::active());
  EXPECT_FALSE(ImGuiLayer::wantsPointer({0, 0}));
  ImGuiLayer::install();
  ImGuiLayer::install();  // once is enough
  frames(1);
  EXPECT_TRUE(ImGuiLayer::active());
  EXPECT_EQ(ImGuiLayer::lastCommandCount(), 0u);  // nothing drew in this frame
}
