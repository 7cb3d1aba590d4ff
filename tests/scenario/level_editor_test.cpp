// The level editor through the real game: painting by pointer, the fields, saving, loading
// with the six-row shift, and the play-test that comes back to the grid.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The world centre of grid cell k (1 to 264, row by row from the top left).
std::string cellAt(int k) {
  int r = (k - 1) / 11, c = (k - 1) % 11;
  return std::to_string(-335 + 45 * c) + " " + std::to_string(552 - 45 * r);
}
std::string paint(int k) { return "down " + cellAt(k) + "\nframes 1\nup " + cellAt(k) + "\nframes 1\n"; }
std::string typeInto(const std::string& fieldName, const std::string& text) {
  return "click " + fieldName + "\nframes 1\ntype " + text + "\nframes 1\n";
}
// Replaces a one-character field's text.
std::string retype(const std::string& fieldName, const std::string& text) {
  return "click " + fieldName + "\nframes 1\nkey backspace\nframes 1\ntype " + text + "\nframes 1\n";
}
std::string fields(const std::string& level, const std::string& s1, const std::string& s2, const std::string& s3) {
  return typeInto("intputFieldLevel", level) + typeInto("intputFieldStar1", s1) + typeInto("intputFieldStar2", s2) +
         typeInto("intputFieldStar3", s3);
}

struct Editor {
  fs::path dir = scenario::tempDir("editor");
  fs::path data = dir / "data";
  std::vector<std::string> env;  // "NAME=value" entries of the game's environment
  // Runs the game on the editor scene with `script`, keeping the data folder between runs.
  scenario::Run run(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "s.txt") << script;
    std::vector<std::string> argv = {BV_GAME_BINARY, "--headless",
                                     "--scene",      "LevelMake",
                                     "--data-dir",   data.string(),
                                     "--trace",      (dir / "t.jsonl").string(),
                                     "--script",     (dir / "s.txt").string()};
    for (std::string& w : scenario::words(extra)) argv.push_back(std::move(w));
    scenario::Run r = scenario::runProgram(argv, env);
    std::ifstream in(dir / "t.jsonl");
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) r.trace.push_back(json::parse(line, nullptr, false));
    return r;
  }
  fs::path saved(int level) const {
    return data / "StreamingAssets" / "out" / ("Level_" + std::to_string(level) + "_cfg.json");
  }
  std::string read(int level) const {
    std::ifstream in(saved(level));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  ~Editor() { fs::remove_all(dir); }
};

bool logged(const scenario::Run& r, const std::string& part) {
  for (auto& l : r.of("log"))
    if (l.value("text", "").find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(LevelEditor, PaintedLevelIsSavedCompactAndPlaysFromTheOutFolder) {
  Editor ed;
  // A coloured brick of shape 2 and colour 1 with 3 hits at the bottom middle (ID 259), a
  // numbered brick above it, an item, and one cell painted and erased again.
  std::string script = "frames 3\n" + typeInto("intputField", "3") + "click Shape2\nclick Colour1\nframes 1\n" +
                       paint(259) + "click Brick0\nframes 1\n" + paint(248) + "click Item0\nframes 1\n" + paint(240) +
                       paint(200) + "click Eraser\nframes 1\n" + paint(200) + fields("7", "10", "20", "30") +
                       "click BtnSave\nframes 2\n";
  auto r = ed.run(script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(ed.saved(7))) << r.output;
  EXPECT_EQ(ed.read(7),
            "{\"Level\":\"7\",\"Star\":[10,20,30],\"Stage\":["
            "{\"ID\":240,\"type\":2,\"typeID\":0,\"num\":3,\"bOpen\":true},"
            "{\"ID\":248,\"type\":1,\"typeID\":0,\"num\":3,\"bOpen\":true},"
            "{\"ID\":259,\"type\":3,\"typeID\":7,\"num\":3,\"bOpen\":true}]}");
  EXPECT_FALSE(fs::exists(ed.saved(7).string() + ".tmp"));

  // Asked to, the game plays the saved level instead of the shipped level 7.
  auto play =
      scenario::runGame("--edited-levels --data-dir " + ed.data.string(), "level 7\nuntil GAME_SHOOP_START\nstate\n");
  ASSERT_EQ(play.exitCode, 0) << play.output;
  auto boards = play.of("board");
  ASSERT_FALSE(boards.empty());
  EXPECT_EQ(boards[0]["cells"].size(), 3u) << boards[0].dump();
}

TEST(LevelEditor, FieldsThatAreNotNumbersBlockTheSaveWithTheirMessage) {
  struct Case {
    const char *level, *s1, *s2, *s3, *message, *shown;  ///< the English log line; the Chinese message line
  };
  for (Case c : {Case{"7", "10", "abc", "30", "star 2 \"abc\" is not a whole number >= 0: nothing saved",
                      "第 2 星的分数 \"abc\" 不是大于等于 0 的整数: 没有保存"},
                 Case{"7", "10", "20", "100000001", "Star[2] 100000001 lies outside 0 to 100000000: nothing saved",
                      "level 7: Star[2] 100000001 lies outside 0 to 100000000: 没有保存"},
                 Case{"../x", "10", "20", "30", "level \"../x\" is not a level number: nothing saved",
                      "\"../x\" 不是有效的关卡号: 没有保存"},
                 Case{"7", "30", "20", "10", "the star scores must rise from star 1 to star 3: nothing saved",
                      "星级分数必须从第 1 星到第 3 星递增: 没有保存"}}) {
    SCOPED_TRACE(c.message);
    Editor ed;
    auto r = ed.run("frames 3\nclick Brick0\nframes 1\n" + paint(259) + fields(c.level, c.s1, c.s2, c.s3) +
                    "click BtnSave\nframes 2\ntree\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(logged(r, c.message)) << r.output;
    std::string shown;
    for (auto& t : r.of("tree"))
      for (auto& n : t["nodes"])
        if (n.value("path", "").find("/Message") != std::string::npos) shown = n.value("text", "");
    EXPECT_EQ(shown, c.shown) << "the message line in the editor's language";
    EXPECT_FALSE(fs::exists(ed.data / "StreamingAssets" / "out")) << "something was written";
  }
}

// The editor reads and writes only what the game itself would load: a count past the
// highest is not saved, and a file in its out folder with a kind the game does not know, or far
// too large, is refused with its name, leaving the grid empty (nothing to play).
TEST(LevelEditor, LoadAndSaveRefuseWhatTheGameWouldRefuse) {
  {
    Editor ed;
    auto r = ed.run("frames 3\nclick Brick0\n" + typeInto("intputField", "1000000") + paint(259) +
                    fields("7", "1", "2", "3") + "click BtnSave\nframes 2\nclick BtnTry\nframes 5\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(logged(r, "Stage[0].num 1000000 lies outside 0 to 999999: nothing saved")) << r.output;
    EXPECT_FALSE(fs::exists(ed.data / "StreamingAssets" / "out"));
    for (auto& sc : r.of("scene")) EXPECT_NE(sc["name"], "GameScene") << "nor played";
  }
  std::string cells;
  for (int i = 0; i < 140000; ++i) cells += (i ? "," : "") + std::string(R"({"ID":1,"type":1,"typeID":0,"num":1})");
  struct Case {
    const char* what;
    std::string file;
    const char* says;
  } cases[] = {
      {"an unknown kind", R"({"Level":"5","Star":[1,2,3],"Stage":[{"ID":259,"type":2,"typeID":77,"num":1}]})",
       "Stage[0].typeID 77 lies outside 0 to 5"},
      {"140,000 cells", R"({"Level":"5","Star":[1,2,3],"Stage":[)" + cells + "]}", "a level file at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed;
    fs::create_directories(ed.saved(5).parent_path());
    std::ofstream(ed.saved(5)) << c.file;
    auto r = ed.run("frames 3\n" + typeInto("intputFieldLevelIn", "5") +
                    "click BtnLoad\nframes 1\nclick BtnTry\nframes 5\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(logged(r, ed.saved(5).string() + ": ")) << r.output;
    EXPECT_TRUE(logged(r, c.says)) << r.output;
    for (auto& sc : r.of("scene")) EXPECT_NE(sc["name"], "GameScene") << "nothing to play";
  }
}

TEST(LevelEditor, EmptyGridSavesAnEmptyStageAndTheSixRowShiftMovesALoadedLevelDown) {
  Editor ed;
  auto r = ed.run("frames 3\n" + fields("3", "1", "2", "3") + "click BtnSave\nframes 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ed.read(3), "{\"Level\":\"3\",\"Star\":[1,2,3],\"Stage\":[]}");

  // Fixture level 5 holds ID 78 and ID 250; shifted, 78 shows in cell 144 and 250 falls off.
  std::string fixtures = std::string(BV_TEST_DIR) + "/scenario/fixtures/editor";
  r = ed.run("frames 3\nclick BtnDownSix\n" + typeInto("intputFieldLevelIn", "5") + "click BtnLoad\nframes 1\n" +
                 retype("intputFieldLevel", "9") + "click BtnSave\nframes 2\n",
             "--streaming-assets " + fixtures);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ed.read(9),
            "{\"Level\":\"9\",\"Star\":[10,20,30],\"Stage\":[{\"ID\":144,\"type\":1,\"typeID\":0,\"num\":4,\"bOpen\":"
            "true}]}");
}

// The play-test plays on a copy of the save: winning the painted level, numbered as the
// last level, unlocks nothing and records no stars or coins.
TEST(LevelEditor, PlayTestRunsThePaintedLevelAndComesBackToTheGrid) {
  Editor ed;
  fs::create_directories(ed.data);
  eng::Prefs::open((ed.data / "prefs.sqlite").string());
  GameData::setCoin(500);
  GameData::setIndex(3);
  eng::Prefs::close();
  auto r =
      ed.run("frames 3\nclick Brick0\n" + typeInto("intputField", "1") + paint(259) + fields("150", "1", "2", "3") +
             "click BtnTry\nframes 15\nclick BtnStart\nuntil GAME_SHOOP_START 20\nstate\naim 90\nfire\nuntil GAME_WIN "
             "60\nframes 150\n" +
             "click BtnLobby\nframes 300\n" +
             // back in the editor, the grid is as it was: saving writes the painted cell
             "click BtnSave\nframes 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> scenes;
  for (auto& s : r.of("scene")) scenes.push_back(s["name"]);
  ASSERT_GE(scenes.size(), 3u) << r.output;
  EXPECT_EQ(scenes[0], "LevelMake");
  EXPECT_EQ(scenes[1], "GameScene");
  EXPECT_EQ(scenes.back(), "LevelMake");
  auto boards = r.of("board");
  ASSERT_FALSE(boards.empty());
  EXPECT_EQ(boards[0]["cells"].size(), 1u) << boards[0].dump();
  EXPECT_EQ(
      ed.read(150),
      "{\"Level\":\"150\",\"Star\":[1,2,3],\"Stage\":[{\"ID\":259,\"type\":1,\"typeID\":0,\"num\":1,\"bOpen\":true}]}");
  eng::Prefs::open((ed.data / "prefs.sqlite").string());
  EXPECT_EQ(GameData::index(), 3) << "nothing unlocked";
  EXPECT_EQ(GameData::coin(), 500);
  EXPECT_EQ(GameData::stars(), 0);
  EXPECT_EQ(GameData::levelNote(), "");
  eng::Prefs::close();
}

TEST(LevelEditor, VerifyRunsTheSolverOnThePaintedLevelAndShowsItsVerdict) {
  struct Case {
    const char* count;
    const char* language;
    const char* verdict;  ///< the log line and the event's argument: English in every language
    const char* shown;    ///< the message line, in the editor's language
  };
  // One brick at the bottom middle: with 1 hit any volley wins at once; with 99999 hits it
  // crosses the red line after the first volley whatever the aim.
  for (Case c : {Case{"1", "en", "winnable in 1 turn, solver score ", "winnable in 1 turn, solver score "},
                 Case{"99999", "zh", "not winnable without tools", "不用道具无法通关"}}) {
    SCOPED_TRACE(c.count);
    Editor ed;
    auto r =
        ed.run(std::string("language ") + c.language + "\nframes 3\nclick Brick0\n" + typeInto("intputField", c.count) +
               paint(259) + fields("1", "1", "2", "3") + "click BtnVerify\nuntil LEVEL_VERIFIED 100000\ntree\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(logged(r, std::string("level editor: ") + c.verdict)) << r.output;
    std::string argument;
    for (auto& e : r.of("event"))
      if (e["name"] == "LEVEL_VERIFIED") argument = e["args"][0].get<std::string>();
    EXPECT_EQ(argument.rfind(c.verdict, 0), 0u) << argument;
    std::string shown;
    for (auto& t : r.of("tree"))
      for (auto& n : t["nodes"])
        if (n.value("path", "").find("/Message") != std::string::npos &&
            n.value("textId", "").rfind("editor.verdict", 0) == 0)
          shown = n["text"].get<std::string>();
    EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << shown;
    EXPECT_FALSE(fs::exists(ed.data / "StreamingAssets" / "out")) << "verifying saves nothing";
  }
}

// What the game would refuse to play is neither played nor verified: an empty grid, and a grid
// whose only brick sits in the rows that never come into view (the solver's game would refuse
// it and the verdict would never come).
TEST(LevelEditor, PlayAndVerifyRefuseALevelWithNothingToPlay) {
  struct Case {
    std::string painted;
    const char* button;
    const char* message;
  } cases[] = {{"", "BtnVerify", "paint at least one cell before verifying"},
               {paint(5), "BtnVerify", "nothing to play: no brick ever comes into view"},
               {paint(5), "BtnTry", "nothing to play: no brick ever comes into view"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.message);
    Editor ed;
    auto r = ed.run("frames 3\nclick Brick0\n" + typeInto("intputField", "5") + c.painted + fields("1", "1", "2", "3") +
                    "click " + c.button + "\nframes 5\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(logged(r, std::string("level editor: ") + c.message)) << r.output;
    EXPECT_FALSE(logged(r, "verifying level")) << "no solver started";
    for (auto& sc : r.of("scene")) EXPECT_NE(sc["name"], "GameScene") << "nor played";
  }
}

namespace {
// The processes whose command line names `part`.
std::vector<std::string> processesNaming(const std::string& part) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator("/proc", ec)) {
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    std::string cmd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (cmd.find(part) != std::string::npos) out.push_back(e.path().filename().string());
  }
  return out;
}
}  // namespace

// The solver works in a folder under TMPDIR; when the run ends while it works (the editor
// gone with it), the solver's games stop and its folder goes; when it ends, the folder goes.
TEST(LevelEditor, TheSolversFolderAndGamesGoWhenTheRunEndsWhileItWorks) {
  for (const char* end : {"until LEVEL_VERIFIED 100000\n", "frames 20\n"}) {
    SCOPED_TRACE(end);
    Editor ed;
    const fs::path tmp = ed.dir / "tmp";
    fs::create_directories(tmp);
    ed.env = {"TMPDIR=" + tmp.string()};
    // 99999 hits: the solver plays every line it tries to the end, for many frames.
    auto r = ed.run("frames 3\nclick Brick0\n" + typeInto("intputField", "99999") + paint(259) +
                    fields("1", "1", "2", "3") + "click BtnVerify\nframes 5\n" + end);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_empty(tmp)) << "the solver's folder is gone";
    EXPECT_EQ(processesNaming(tmp.string()), std::vector<std::string>{}) << "no solver game runs on";
  }
}

TEST(LevelEditor, TheLockToggleSaysOpenOrShutAndARefusedFieldIsMarkedRed) {
  // The toggle names the state a lock brick starts in, in the language shown, and a lock
  // painted while it says shut is saved shut. A level number that is not one marks its field
  // red (a backing under the text) until a good one is loaded.
  Editor ed;
  auto labelOf = [](const nlohmann::json& tree) {
    for (auto& n : tree["nodes"])
      if (n["name"] == "openTip") return n.value("text", "");
    return std::string();
  };
  auto marked = [](const nlohmann::json& tree) {
    for (auto& n : tree["nodes"])
      if (n["name"] == "Refused") return true;
    return false;
  };
  auto r = ed.run(
      "language zh\nframes 3\ntree BtnOpen\nclick BtnOpen\nframes 1\ntree BtnOpen\nlanguage en\nframes 1\n"
      "tree BtnOpen\nclick Brick5\nframes 1\n" +
      paint(259) + fields("7", "1", "2", "3") + "click BtnSave\nframes 2\n" + typeInto("intputFieldLevelIn", "x") +
      "click BtnLoad\nframes 1\ntree intputFieldLevelIn\n" + retype("intputFieldLevelIn", "7") +
      "click BtnLoad\nframes 1\ntree intputFieldLevelIn\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto trees = r.of("tree");
  ASSERT_EQ(trees.size(), 5u);
  EXPECT_EQ(labelOf(trees[0]), "打开");
  EXPECT_EQ(labelOf(trees[1]), "关闭");
  EXPECT_EQ(labelOf(trees[2]), "Shut");
  EXPECT_NE(ed.read(7).find("\"typeID\":5,\"num\":0,\"bOpen\":false"), std::string::npos) << ed.read(7);
  EXPECT_TRUE(marked(trees[3])) << "\"x\" is no level number";
  EXPECT_FALSE(marked(trees[4])) << "level 7 loads";
}
