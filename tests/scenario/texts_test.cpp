// Every screen in both languages: the logo, the lobby, the level map, the play scene and the
// level editor, and every panel and alert shown over them, walked with `tree`. Every visible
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

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryScreen, ::testing::Values("zh", "en"));

}  // namespace
