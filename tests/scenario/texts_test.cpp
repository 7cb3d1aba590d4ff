// Every screen in both languages: the logo, the lobby, the level map, the play scene and the
// level editor, and every panel and alert shown over them, walked with `tree`; and the
// developer panel with what it opens. Every visible
// text comes from the text table (figures and signs aside), no id is missing from either table,
// and every label fits its box.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scenario/scenario_support.h"

namespace {

/// The templates the game shows as views: panels, alerts, the settings and the guides.
std::vector<std::string> viewTemplates() {
  scenario::Run r = scenario::runGame("", "templates\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> out;
  for (auto& l : r.of("templates"))
    for (auto& p : l["paths"]) {
      std::string path = p.get<std::string>();
      // The level start panel starts the level (or, over the lobby, goes back to it) by
      // itself: the play scene's walk shows it.
      if (path == "Prefabs/Panels/YuLan") continue;
      for (const char* prefix : {"Prefabs/Panels/", "Prefabs/Alerts/", "Prefabs/Settings/"})
        if (path.rfind(prefix, 0) == 0) out.push_back(path);
    }
  return out;
}

/// A text made of figures and signs only ("x50", "3/5", "+120", "1,230") needs no table.
bool figures(const std::string& s) {
  static const std::regex re(R"(^[0-9\s.,:+\-/x×%()]*$)");
  return std::regex_match(s, re);
}

/// What is wrong with the texts of one `tree` line: each fault names the place and the text.
std::vector<std::string> faults(const nlohmann::json& tree, const std::string& where) {
  std::vector<std::string> out;
  for (auto& n : tree["nodes"]) {
    if (!n.contains("text")) continue;
    const std::string text = n["text"].get<std::string>();
    if (text.empty()) continue;
    const std::string at = where + ": " + n.value("path", "") + " \"" + text + "\"";
    if (!n.contains("textId") && !figures(text)) out.push_back(at + " is not from the text table");
    if (!n.value("fits", true)) out.push_back(at + " does not fit its box");
  }
  return out;
}

struct Walk {
  std::string script;
  std::vector<std::string> places;  ///< what each `tree` of the script shows
  void tree(const std::string& where) {
    script += "tree\n";
    places.push_back(where);
  }
  void views(const std::vector<std::string>& paths, const std::string& over) {
    for (const std::string& p : paths) {
      script += "panel " + p + "\nframes 30\n";
      tree(p + " over " + over);
      script += "close " + p + "\nframes 30\n";
    }
  }
};

/// Runs `walk` and checks every tree it took; also that no id was missing.
void check(const std::string& args, const Walk& walk, const std::string& lang) {
  scenario::Run r = scenario::runGame(args, walk.script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto trees = r.of("tree");
  ASSERT_EQ(trees.size(), walk.places.size()) << r.output;
  std::vector<std::string> all;
  for (size_t i = 0; i < trees.size(); ++i) {
    auto f = faults(trees[i], lang + ", " + walk.places[i]);
    all.insert(all.end(), f.begin(), f.end());
  }
  for (auto& l : r.of("log"))
    if (l.value("text", "").find("text table") != std::string::npos) all.push_back(lang + ": " + l.value("text", ""));
  std::string list;
  for (auto& f : all) list += "\n  " + f;
  EXPECT_TRUE(all.empty()) << all.size() << " faults:" << list;
}

class EveryScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryScreen, TextsFromTheTableThatFit) {
  const std::string lang = GetParam();
  const auto views = viewTemplates();
  ASSERT_FALSE(views.empty());
  Walk w;
  w.script = "language " + lang + "\n";
  w.tree("the logo");
  w.script += "frames 150\n";
  w.tree("the lobby");
  w.views(views, "the lobby");
  w.script += "click BtnLevel\nframes 60\n";
  w.tree("the level map");
  w.script += "level 1\nuntil GAME_SHOOP_START\nframes 30\n";
  w.tree("the play scene");
  w.views(views, "the play scene");
  check("", w, lang);

  Walk editor;
  editor.script = "language " + lang + "\nframes 30\n";
  editor.tree("the level editor");
  check("--scene LevelMake", editor, lang);
}

// The developer tools (--debug): the DEBUG button, the developer panel over the lobby and over
// the play scene, what its rows show (the two alert previews, the speed panel, a floating
// text, a message) and the guides it opens.
TEST_P(EveryScreen, TheDeveloperPanelAndWhatItShows) {
  const std::string lang = GetParam();
  Walk w;
  w.script = "language " + lang + "\nframes 90\n";
  w.tree("the lobby with --debug");
  auto row = [&w](const std::string& label, const std::string& what) {
    w.script += "click BtnDebug\nframes 30\nclick " + label + "\nframes 30\n";
    w.tree(what);
  };
  w.script += "click BtnDebug\nframes 30\n";
  w.tree("the developer panel");
  w.script += "click 加金币\nframes 2\n";
  w.tree("the developer panel's floating text");
  w.script += "click BtnClockNext\nframes 2\nclick BtnClockSystem\nframes 2\n";
  w.tree("the developer panel's clock row");
  w.script += "click BtnClose\nframes 30\n";
  row("奖励", "the coin reward preview");
  w.script += "click BtnOk\nframes 30\n";
  row("显示每日奖励alert", "the welcome reward preview");
  w.script += "click BtnClose\nframes 30\n";
  row("修改速度", "the speed panel");
  w.script += "click BtnClose\nframes 30\n";
  row("关广告", "the adverts-off message");
  w.script += "frames 90\nlevel 1\nuntil GAME_SHOOP_START\nframes 30\nclick BtnDebug\nframes 30\n";
  w.tree("the developer panel over the play scene");
  check("--debug", w, lang);

  // Each guide in a run of its own: a guide holds the screen until it is played through.
  for (int n = 1; n <= 7; ++n) {
    Walk g;
    g.script = "language " + lang + "\nframes 90\nclick BtnDebug\nframes 30\nclick 新手引导" + std::to_string(n) +
               "\nframes 30\n";
    g.tree("the guide 新手引导" + std::to_string(n));
    check("--debug", g, lang);
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryScreen, ::testing::Values("zh", "en"));

}  // namespace
