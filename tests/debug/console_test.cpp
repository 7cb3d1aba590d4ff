// The in-game console: entries from the engine log, the kept count, the repeated-line filter,
// the Q key, and the window drawn headless.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "debug/gdk_debug_console.h"
#include "engine/imgui_layer.h"
#include "framework/gdk_info.h"
#include "framework/text_table.h"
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
  eng::Input::injectKey("q");
  frames(1);
  EXPECT_TRUE(c->visible);
  eng::Log::warning("a warning in yellow");
  frames(2);
  EXPECT_GT(eng::ImGuiLayer::lastVertexCount(), 100u);  // the window, its list and its buttons
  EXPECT_FLOAT_EQ(c->windowRect.x, 20);
  EXPECT_FLOAT_EQ(c->windowRect.w, 720 - 40);
  c->Show();
  EXPECT_FALSE(c->visible);
  EXPECT_TRUE(errors.empty());
}

// The window opens between the frame-rate read-out at the top and the banner strip at the
// bottom: its title bar does not cover the read-out, its last row is not under the banner.
TEST_F(ConsoleTest, TheWindowOpensBelowTheFrameRateAndAboveTheBanner) {
  eng::ImGuiLayer::install();
  struct Case {
    float banner;
  } cases[] = {{0}, {110}, {200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.banner);
    auto* c = add();
    if (k.banner > 0) c->stripBelow = [k] { return k.banner; };
    frames(1);
    c->Show();
    frames(3);
    const eng::Rect r = c->windowRect;
    EXPECT_GE(r.y, gdk_info::kLineBottom) << "the read-out's line ends there";
    EXPECT_LE(r.y + r.h, 1280 - k.banner) << "the banner starts there";
    EXPECT_GE(r.y + r.h, 1280 - k.banner - 40) << "and the window uses the room";
    // What ImGui laid out: the window and its last row end above the banner.
    ImGuiWindow* w = ImGui::FindWindowByName("###666");
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->Pos.y + w->Size.y, 1280 - k.banner);
    EXPECT_GE(w->Pos.y, gdk_info::kLineBottom);
    c->node()->destroy();
    frames(2);
  }
}

// The title and the buttons in the player's language; the window keeps its id (and place).
TEST_F(ConsoleTest, TheTitleAndButtonsFollowTheLanguage) {
  eng::ImGuiLayer::install();
  auto* c = add();
  frames(1);
  c->Show();
  struct Case {
    i18n::Language lang;
    const char* title;
  } cases[] = {{i18n::Language::Chinese, "Pellam-控制台###666"},
               {i18n::Language::English, "Pellam console###666"},
               {i18n::Language::Chinese, "Pellam-控制台###666"}};
  for (const Case& k : cases) {
    i18n::setLanguage(k.lang, false);
    frames(3);
    EXPECT_EQ(gdk_debugConsole::title(), k.title);
    // The same window drawn under that title (ImGui names it by what follows "###").
    ImGuiWindow* w = ImGui::FindWindowByName(k.title);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Active || w->WasActive);
  }
  // Every character of both languages' texts is in the font atlas: none draws as "?".
  for (const char* ch : {"控", "制", "台", "清", "空", "合", "并", "隐", "藏", "复"}) {
    unsigned int cp = 0;
    ImTextCharFromUtf8(&cp, ch, nullptr);
    EXPECT_TRUE(eng::ImGuiLayer::atlasHasGlyph(cp)) << ch;
  }
  EXPECT_TRUE(errors.empty());
}
