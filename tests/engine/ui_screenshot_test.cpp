// A widget scene drawn by the headless App: buttons, a slider, toggles, a clipped scroll list
// with its bar, an input field and an ImGui panel. Set BV_UI_SCREENSHOT=path to keep the PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "engine/app.h"
#include "engine/imgui_layer.h"
#include "engine/render.h"
#include "ui_fixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// The widget scene and its pixel checks share these colours, so changing one here changes both the
// drawing and the expectation. The tests run a headless App that saves a PNG, load it back and
// compare single pixels, which needs flat colours at the sampled points.
const Color kBack = Color::rgb255(28, 32, 52);
const Color kGreen = Color::rgb255(60, 180, 90);
const Color kOrange = Color::rgb255(240, 140, 40);
const Color kTrack = Color::rgb255(70, 70, 90);
const Color kRowA = Color::rgb255(90, 110, 200), kRowB = Color::rgb255(120, 90, 190);

struct DebugPanel : Component {
  void onGui() override {
    ImGuiLayer::requireGlyphs("帧");  // not among the common characters: shows from the next frame
    ImGui::SetNextWindowPos(ImVec2(400, 1170));
    ImGui::SetNextWindowSize(ImVec2(300, 100));
    // The window covers pixels x 400 to 700 and y 1170 to 1270, and the test samples it at (420,
    // 1250); moving or shrinking it means moving that sample too. ImGui wants End() called
    // whatever Begin() returns.
    ImGui::Begin("调试面板");
    ImGui::Text("帧 %d", ImGui::GetFrameCount());
    ImGui::Button("重新开始");
    ImGui::End();
  }
};

// Position is relative to the parent, so nested parts such as a slider's fill are given in the
// slider's own space.
Node* rectNode(Node& parent, const std::string& name, Vec2 pos, Vec2 size, Color c) {
  Node* n = parent.createChild(name);
  n->setSize(size);
  n->setLocalPosition(pos.x, pos.y);
  n->addComponent<Image>()->setColor(c);
  return n;
}
Text* label(Node& parent, const std::string& s, int size) {
  Node* n = parent.createChild("Label");
  n->stretchToParent();
  return n->addComponent<Text>(s, size);
}

void buildWidgets(Node& root) {
  // The backdrop is created first so that the widgets draw over it, and it is no raycast target,
  // so it takes no pointer input although it fills the screen.
  rectNode(root, "Back", {0, 0}, {720, 1280}, kBack)->getComponent<Image>()->raycastTarget = false;
  Node* title = root.createChild("Title");
  title->setSize({680, 90});
  title->setLocalPosition(0, 540);
  title->addComponent<Text>("控件 Widgets", 56);

  Node* start = rectNode(root, "Start", {-160, 400}, {260, 100}, kGreen);
  start->addComponent<Button>();
  label(*start, "开始", 40);
  Node* locked = rectNode(root, "Locked", {160, 400}, {260, 100}, kGreen);
  locked->addComponent<Button>()->interactable = false;
  label(*locked, "锁定", 40);

  Node* slider = rectNode(root, "Slider", {0, 250}, {500, 24}, kTrack);
  Node* fill = rectNode(*slider, "Fill", {0, 0}, {0, 0}, kOrange);
  fill->stretchToParent();
  Node* handle = rectNode(*slider, "Handle", {0, 0}, {36, 60}, Color(1, 1, 1, 1));
  auto* s = slider->addComponent<Slider>();
  s->fillRect = fill;
  s->handleRect = handle;
  // The track runs from x -250 to 250, so 0.6 puts the end of the fill at -250 + 0.6 * 500 = 50.
  // The test's sample at x -200 therefore lies on the fill and the one at 200 on the bare track.
  s->setValue(0.6f);

  auto* group = root.createChild("Tabs")->addComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    Node* t = rectNode(*group->node(), "Tab" + std::to_string(i), {-200.f + 200 * i, 120}, {180, 80}, kTrack);
    Node* on = rectNode(*t, "On", {0, -30}, {180, 12}, kOrange);
    auto* tg = t->addComponent<Toggle>();
    tg->graphic = on;
    // The middle tab alone is switched on before joining, so the group starts out with one active
    // toggle.
    tg->setIsOnWithoutNotify(i == 1);
    tg->setGroup(group);
    label(*t, "第" + std::to_string(i + 1) + "页", 30);
  }

  Node* view = rectNode(root, "View", {-20, -230}, {560, 400}, Color::rgb255(20, 22, 36));
  view->addComponent<RectMask>();
  Node* content = view->createChild("Content");
  content->rect().anchorMin = {0, 1};
  content->rect().anchorMax = {1, 1};
  content->rect().pivot = {0.5f, 1};
  content->setSize({0, 0});
  auto* vlg = content->addComponent<VerticalLayoutGroup>();
  vlg->padding = {10, 10, 10, 10};
  vlg->spacing = 10;
  content->addComponent<ContentSizeFitter>();
  for (int i = 0; i < 12; ++i) {
    Node* row = rectNode(*content, "Row" + std::to_string(i), {0, 0}, {0, 80}, i % 2 ? kRowB : kRowA);
    row->addComponent<Button>();
    label(*row, "第 " + std::to_string(i + 1) + " 行", 32);
  }
  Node* barNode = rectNode(root, "Bar", {275, -230}, {16, 400}, kTrack);
  Node* barHandle = rectNode(*barNode, "Handle", {0, 0}, {0, 0}, Color(0.9f, 0.9f, 0.9f, 1));
  barHandle->rect().anchorMin.x = 0;
  barHandle->rect().anchorMax.x = 1;
  auto* bar = barNode->addComponent<ScrollBar>();
  bar->handleRect = barHandle;
  auto* sv = view->addComponent<ScrollView>();
  sv->content = content;
  sv->horizontal = false;
  sv->setVerticalScrollbar(bar);
  // The fitter gives the content its height during layout. Without this pass the content would
  // still be 0 high and the position set next would have nothing to scroll.
  Ui::layout(root);
  // With rows 80 high the content is 12 * 80 + 11 * 10 + 20 = 1090, of which 690 is hidden.
  // Position 0.7 scrolls by 0.3 * 690 = 207, so the view shows 207 to 607: row 2 (190 to 270) and
  // row 6 (550 to 630) are the ones cut.
  sv->setVerticalNormalizedPosition(0.7f);  // scrolled a bit: rows are cut at both edges

  Node* field = rectNode(root, "Field", {0, -470}, {500, 70}, Color(0.95f, 0.95f, 0.95f, 1));
  auto* in = field->addComponent<InputField>();
  Node* text = field->createChild("Text");
  text->stretchToParent();
  in->textComponent = text->addComponent<Text>("", 34);
  in->textComponent->setColor(Color(0.1f, 0.1f, 0.1f, 1));
  in->setText("关卡一");

  root.createChild("Debug")->addComponent<DebugPanel>();
}

Uint32 rgbAt(SDL_Surface* s, int x, int y) {
  // Needs a surface with 4 bytes per pixel. The pitch is in bytes and may include padding, so the
  // row step comes from it and not from the width. The mask drops alpha, which rgb() does not
  // produce.
  return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
}
Uint32 rgb(Color c) {
  // Adding 0.5 rounds to the nearest byte; plain truncation could land one below the drawn value
  // and fail an exact comparison.
  auto b = [](float v) { return static_cast<Uint32>(v * 255 + 0.5f); };
  return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}
}  // namespace

TEST_F(UiTest, AWidgetSceneDrawsHeadless) {
  // The labels are Chinese, so the scene is of use only with a font that has such glyphs.
  if (!fontCovers(U'控')) GTEST_SKIP() << "no CJK font on this machine";
  const char* keep = std::getenv("BV_UI_SCREENSHOT");
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path tmp = fs::temp_directory_path() / ("bv-ui-shot-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  std::string file = keep ? keep : (tmp / "widgets.png").string();
  World::get().registerScene("Widgets", buildWidgets);
  World::get().onBeforeFirstSceneLoad([] {
    Ui::install();
    ImGuiLayer::install();
  });
  AppOptions o;
  o.headless = true;
  o.frames = 4;
  // The capture waits until frame 3 because a glyph requested by the debug panel shows only from
  // the following frame.
  o.atFrame = 3;
  o.screenshot = file;
  o.dataDir = (tmp / "data").string();
  {
    // The block ends the App's life before the picture is read back.
    App app(o);
    ASSERT_EQ(app.run(), 0);
  }
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  // Converting fixes the pixel layout that rgbAt() and rgb() assume, whatever format the PNG was
  // loaded in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  // Pixels are (x + 360, 640 - y) of world points.
  EXPECT_EQ(rgbAt(s, 360 - 160 - 110, 240 - 40), rgb(kGreen)) << "the start button";
  EXPECT_NE(rgbAt(s, 360 + 160 - 110, 240 - 40), rgb(kGreen)) << "the locked button is faded";
  EXPECT_EQ(rgbAt(s, 360 - 200, 390), rgb(kOrange)) << "slider fill at 20%";
  EXPECT_EQ(rgbAt(s, 360 + 200, 390), rgb(kTrack)) << "slider track at 90%";
  // World y -434 is 4 below the viewport's bottom edge at -430. Row 6 reaches about 23 units past
  // that edge, so without the mask its colour would show here.
  Uint32 below = rgbAt(s, 360 - 200, 640 + 430 + 4);  // just under the viewport
  EXPECT_NE(below, rgb(kRowA));
  EXPECT_NE(below, rgb(kRowB));
  EXPECT_NE(rgbAt(s, 420, 1250), rgb(kBack)) << "the ImGui panel";
  SDL_FreeSurface(s);
  if (!keep) fs::remove_all(tmp);
}

// A nine-slice picture whose borders fill it (a pill): drawn narrower than its two side
// borders it must stay one piece from top to bottom, and scaled by an odd factor it must not
// show the background through seams between its pieces.
TEST_F(UiTest, NineSliceStaysWholeWhenSmallOrScaled) {
  fs::path tmp = fs::temp_directory_path() / ("bv-ui-nine-" + std::to_string(::getpid()));
  fs::create_directories(tmp / "res/UI");
  // A bar fill (no middle row between its top and bottom borders) and a panel.
  for (auto [name, w, h] : {std::tuple{"pill", 40, 28}, std::tuple{"panel", 30, 30}}) {
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Solid white over the whole picture: on the black backdrop, a sampled pixel that is not pure
    // white means a gap or a blended seam.
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(pic, (tmp / "res/UI" / (std::string(name) + ".png")).string().c_str()), 0);
    SDL_FreeSurface(pic);
  }
  // Resource folders are shared by the whole process, so they are put back once the App has
  // finished.
  const auto saved = Resources::resourceDirs();
  Resources::setResourceDirs({(tmp / "res").string()});
  World::get().registerScene("Nine", [](Node& root) {
    rectNode(root, "Back", {0, 0}, {720, 1280}, Color(0, 0, 0, 1));
    auto pill = Resources::sprite("UI/pill");
    // 14 + 14 equals the picture's height of 28, so the middle row of the nine pieces has no
    // height; across, 40 - 28 = 12 remain.
    pill->setBorder(14, 14, 14, 14);
    Node* thin = root.createChild("Thin");
    // 4 wide is less than the 28 that both side borders need, and 14 high is less than the top and
    // bottom borders together.
    thin->setSize({4, 14});
    thin->setLocalPosition(-200, 0);
    thin->addComponent<Image>(pill);
    auto card = Resources::sprite("UI/panel");
    card->setBorder(10, 10, 10, 10);
    Node* panel = root.createChild("Panel");
    panel->setSize({301, 301});
    panel->setLocalPosition(100.3f, 0.4f);
    // A border of 10 becomes 5.37 pixels and the panel 301 * 0.537 = 161.6, so together with the
    // fractional position the joins between pieces fall inside pixels.
    panel->setLocalScale(0.537f);
    panel->addComponent<Image>(card);
  });
  AppOptions o;
  o.headless = true;
  o.frames = 2;
  o.atFrame = 1;
  o.screenshot = (tmp / "nine.png").string();
  o.dataDir = (tmp / "data").string();
  {
    App app(o);
    ASSERT_EQ(app.run(), 0);
  }
  Resources::setResourceDirs(saved);
  SDL_Surface* raw = IMG_Load(o.screenshot.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  // The pill covers pixels x 158 to 162 and y 633 to 647; the scan runs down its centre and stays
  // 2 pixels clear of both ends.
  for (int y = 635; y <= 645; ++y) EXPECT_EQ(rgbAt(s, 160, y), 0xFFFFFFu) << "the thin pill at y " << y;
  // The scaled panel spans about x 380 to 541 and y 559 to 721 on screen.
  for (int x = 385; x <= 535; ++x) EXPECT_EQ(rgbAt(s, x, 640), 0xFFFFFFu) << "across the panel at x " << x;
  // Row 640 and column 460 both pass close to the panel's centre, so each scan stays in the middle
  // band of pieces.
  for (int y = 565; y <= 715; ++y) EXPECT_EQ(rgbAt(s, 460, y), 0xFFFFFFu) << "down the panel at y " << y;
  SDL_FreeSurface(s);
  if (!std::getenv("BV_KEEP_NINE")) fs::remove_all(tmp);
}
