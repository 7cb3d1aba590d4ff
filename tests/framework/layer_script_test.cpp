// A script shows a popping panel and closes it; the trace shows the mask held through the
// shrink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app.h"
#include "engine/image.h"
#include "engine/trace.h"
#include "engine/tween.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_view_managers.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {
struct Root : gdk_base_scene {};
}  // namespace

using LayerScriptTest = EngineTest;

// Runs a whole headless App from a script file and judges it by the frame numbers in its trace.
// The scene and the panel template are registered beforehand because the script refers to the
// panel by its path.
TEST_F(LayerScriptTest, ShowAndCloseAPoppingPanelFromAScript) {
  auto dir = fs::temp_directory_path() / ("bv-layer-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto& w = eng::World::get();
  eng::Tween::install();
  gdk_view_managers::registerScriptCommands();
  w.registerScene("S", [](eng::Node& root) {
    root.createChild("Root")->addComponent<Root>();
    root.createChild("Canvas")->setSize({720, 1280});
  });
  w.registerTemplate("Prefabs/Panels/Demo", [](eng::Node& root) {
    root.setSize({300, 200});
    root.addComponent<eng::Image>();
    // Makes the panel pop in and shrink out, so closing it takes several frames.
    root.addComponent<gdk_tweenStyle>();
  });
  std::ofstream(dir / "s.txt")
      << "frames 2\npanel Prefabs/Panels/Demo\nframes 30\nclose Prefabs/Panels/Demo\nframes 30\n";
  eng::AppOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.script = (dir / "s.txt").string();
  o.trace = (dir / "t.jsonl").string();
  ASSERT_EQ(eng::App(o).run(), 0);

  std::ifstream in(o.trace);
  std::string line;
  // -1 means that no such line was seen. If a line occurs more than once, the last frame wins.
  long shown = -1, hidden = -1, maskOn = -1, maskOff = -1;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    long f = j["frame"];
    if (j["kind"] == "show" && j["path"] == "Prefabs/Panels/Demo") shown = f;
    if (j["kind"] == "hide" && j["path"] == "Prefabs/Panels/Demo") hidden = f;
    if (j["kind"] == "mask" && j["active"] == true) maskOn = f;
    if (j["kind"] == "mask" && j["active"] == false) maskOff = f;
    if (j["kind"] == "show" || j["kind"] == "hide") {
      EXPECT_EQ(j["layer"], "panelLayer");
    }
  }
  // Without a show line the frame arithmetic below would start from -1 and mean nothing.
  ASSERT_GE(shown, 0);
  EXPECT_EQ(maskOn, shown);
  // The script waits 30 frames between its panel and close commands.
  long closeFrame = shown + 30;
  // At 60 frames per second 0.12 s is 7.2 frames, so the range 6 to 8 leaves a frame or so for
  // rounding.
  EXPECT_GE(hidden - closeFrame, 6) << "the view leaves after the 0.12 s shrink";
  EXPECT_LE(hidden - closeFrame, 8);
  EXPECT_EQ(maskOff, hidden) << "the mask stays until the view is gone";
  fs::remove_all(dir);
}
