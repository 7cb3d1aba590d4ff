// The in-game console: entries from the engine log, the kept count, the repeated-line filter,
// the Q key, and the window drawn headless.
#include <gtest/gtest.h>
#include <imgui.h>

#include "debug/gdk_debug_console.h"
#include "engine/imgui_layer.h"
#include "support/engine_fixture.h"

namespace {
class ConsoleTest : public EngineTest {
 protected:
  gdk_debugConsole* add() { return scene().createChild("Console")->addComponent<gdk_debugConsole>(); }
  // shownEntries returns positions in logs, so the texts must be read before logs changes.
  static std::vector<std::string> shownTexts(const gdk_debugConsole& c) {
    std::vector<std::string> out;
    for (size_t i : c.shownEntries()) out.push_back(c.logs[i].Message);
    return out;
  }
};
}  // namespace

TEST_F(ConsoleTest, CollectsEveryEngineLineWithItsKindWhileEnabled) {
  auto* c = add();
  frames(1);
  EXPECT_EQ(gdk_debugConsole::Instance, c);
  // Drops whatever was logged while starting, so the counts below cover only the three test lines.
  c->logs.clear();
  eng::Log::info("a");
  eng::Log::warning("b");
  eng::Log::error("c");
  ASSERT_EQ(c->logs.size(), 3u);
  EXPECT_EQ(c->logs[1].Message, "b");
  EXPECT_EQ(c->logs[1].LogType, eng::LogLevel::Warning);
  EXPECT_EQ(c->logs[2].LogType, eng::LogLevel::Error);
  // Disabling the node clears Instance and stops the collecting, but the entries already held
  // stay.
  c->node()->setActive(false);
  EXPECT_EQ(gdk_debugConsole::Instance, nullptr);
  eng::Log::info("while disabled");
  EXPECT_EQ(c->logs.size(), 3u);
}

TEST_F(ConsoleTest, ARestrictedConsoleKeepsTheNewestMaxLogsEntries) {
  auto* c = add();
  frames(1);
  c->logs.clear();
  c->restrictLogCount = true;
  c->maxLogs = 3;
  for (int i = 0; i < 5; ++i) eng::Log::info("line " + std::to_string(i));
  ASSERT_EQ(c->logs.size(), 3u);
  EXPECT_EQ(c->logs.front().Message, "line 2");
  EXPECT_EQ(c->logs.back().Message, "line 4");
  c->restrictLogCount = false;
  for (int i = 0; i < 5; ++i) eng::Log::info("more");
  EXPECT_EQ(c->logs.size(), 8u);  // unrestricted, nothing is dropped
}

TEST_F(ConsoleTest, CollapseHidesOnlyARunOfRepeats) {
  auto* c = add();
  frames(1);
  c->logs.clear();
  for (const char* t : {"x", "x", "x", "y", "x"}) eng::Log::info(t);
  EXPECT_EQ(shownTexts(*c), (std::vector<std::string>{"x", "x", "x", "y", "x"}));
  c->collapse = true;
  // The last x stays because y separates it from the first run. The filter works on the same logs
  // as the full list above and removes nothing from them.
  EXPECT_EQ(shownTexts(*c), (std::vector<std::string>{"x", "y", "x"}));
}

TEST_F(ConsoleTest, QAndShowToggleTheWindowWhichDrawsHeadless) {
  eng::ImGuiLayer::install();
  auto* c = add();
  frames(1);
  EXPECT_FALSE(c->visible);
  // The injected key takes effect when the next frame runs, so a frame must pass before the check.
  eng::Input::injectKey("q");
  frames(1);
  EXPECT_TRUE(c->visible);
  eng::Log::warning("a warning in yellow");
  frames(2);
  EXPECT_GT(eng::ImGuiLayer::lastVertexCount(), 100u);  // the window, its list and its buttons
  EXPECT_FLOAT_EQ(c->windowRect.x, 20);
  // The window keeps a margin of 20 on each side of the 720 by 1280 screen, which leaves 680 by
  // 1240.
  EXPECT_FLOAT_EQ(c->windowRect.w, 720 - 40);
  EXPECT_FLOAT_EQ(c->windowRect.h, 1280 - 40);
  // Show flips the state just as the key does, so here it closes the open window.
  c->Show();
  EXPECT_FALSE(c->visible);
  EXPECT_TRUE(errors.empty());
}
