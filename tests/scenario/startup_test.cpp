// The game from the command line: start-up through the logo scene into the lobby.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"

using scenario::runGame;

// Runs the game with command-line options or a script and judges it from outside, by its exit
// code, its output and the trace entries it leaves. Entries are picked by kind (scene, log,
// message) and read as JSON fields. The tests cover a normal start, two kinds of damaged
// surroundings, the screenshot option and malformed input.
TEST(Startup, LogoSceneLoadsTheTablesAndOpensTheLobby) {
  auto r = runGame("--frames 90");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The whole list is compared, so a scene loaded twice or an extra one fails as well as a missing
  // one.
  std::vector<std::string> scenes;
  for (auto& s : r.of("scene")) scenes.push_back(s["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"LogoScene", "StartScene"}));

  // The start-up's own lines, in this order (other lines may come between them).
  const std::vector<std::string> expected = {"Before scene loaded",
                                             "gdk_game_manager init",
                                             "Canvas initLayer",
                                             "After scene loaded",
                                             "RuntimeMethodLoad: After scene loaded",
                                             "完成!",
                                             "gameConfig_________GameConfigModel",
                                             "完成! 2",
                                             "StartScene OnStart!",
                                             "StartScene 完成!",
                                             "StartScene 完成!1"};
  std::vector<std::string> texts;
  for (auto& l : r.of("log")) {
    texts.push_back(l["text"]);
    EXPECT_NE(l["level"], "error") << l.dump();
  }
  // Matches a subsequence: next moves on only when the awaited line turns up, so foreign lines are
  // skipped, and a line that comes too early is not counted. All 11 lines found in order leave
  // next at 11.
  size_t next = 0;
  for (const std::string& t : texts)
    if (next < expected.size() && t == expected[next]) ++next;
  EXPECT_EQ(next, expected.size()) << "missing or out of order from \"" << expected[std::min(next, expected.size() - 1)]
                                   << "\" on; the log was:\n"
                                   << ::testing::PrintToString(texts);
  // The lobby's lines come after the lobby has loaded.
  long lobby = -1, onStart = r.logIndex("StartScene OnStart!");
  // There is no break, so the last StartScene entry wins; with none, lobby stays -1.
  for (size_t i = 0; i < r.trace.size(); ++i)
    if (r.trace[i].value("kind", "") == "scene" && r.trace[i].value("name", "") == "StartScene") lobby = long(i);
  EXPECT_GT(onStart, lobby);
}

// A data folder or save file the game cannot use: the run plays on with its progress in
// memory, says so once, and leaves what is in the way alone. A FIFO of the save's name would
// hang an open that read it.
TEST(Startup, ADataFolderThatCannotBeWrittenPlaysWithoutSavingAndSaysSoOnce) {
  struct Case {
    const char* what;
    std::function<std::filesystem::path(const std::filesystem::path&)> make;  // the data folder
    std::function<bool(const std::filesystem::path&)> leftAlone;
  } cases[] = {
      {"a file where the data folder should be",
       [](const std::filesystem::path& dir) {
         std::ofstream(dir / "data") << "a file where the data folder should be";
         return dir / "data";
       },
       [](const std::filesystem::path& dir) { return std::filesystem::is_regular_file(dir / "data"); }},
      {"a FIFO named prefs.sqlite",
       [](const std::filesystem::path& dir) {
         std::filesystem::create_directories(dir / "data");
         ::mkfifo((dir / "data" / "prefs.sqlite").c_str(), 0644);
         return dir / "data";
       },
       [](const std::filesystem::path& dir) { return std::filesystem::is_fifo(dir / "data" / "prefs.sqlite"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = scenario::tempDir("nodata");
    auto r = runGame("--data-dir " + c.make(dir).string(),
                     "level 1\nuntil GAME_SHOOP_START\naim 70\nfire\nuntil GAME_SHOOP_START 60\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int memory = 0;
    for (auto& l : r.of("log"))
      if (l["level"] == "error" && l["text"].get<std::string>().find("kept in memory") != std::string::npos) ++memory;
    EXPECT_EQ(memory, 1) << r.output;
    int said = 0;
    for (auto& m : r.of("message")) said += m.value("id", "") == "toast.cannotSave";
    EXPECT_EQ(said, 1) << "said on screen once";
    EXPECT_TRUE(c.leftAlone(dir)) << "what is in the way is left alone";
    std::filesystem::remove_all(dir);
  }
}

// One game at a time on a save: a second game started on a data folder that a game holds is
// told so, names the folder and the game that holds it, and ends without touching the save.
TEST(Startup, ASecondGameOnTheSameDataFolderIsToldAndEnds) {
  auto data = scenario::tempDir("held");
  std::string err;
  ASSERT_TRUE(eng::holdDataDir(data.string(), err)) << err;  // this test process is the first game
  auto r = scenario::runGameIn(data, "--frames 30");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("already running on the data folder \"" + data.string() + "\""), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite")) << "the save is not opened";
  // Another folder is the first game's own.
  auto other = scenario::tempDir("free");
  EXPECT_EQ(scenario::runGameIn(other, "--frames 30").exitCode, 0);
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(other);
}

// An unlock number far past the levels (stored by an older build, or asked for by a script or
// the bridge) starts the lobby as usual, plays the newest level there is, and is stored held to
// the levels.
TEST(Startup, AnUnlockNumberFarPastTheLevelsIsHeldToTheLevelsThereAre) {
  struct Case {
    const char* what;
    int stored;  // 0: none
    const char* script;
  } cases[] = {
      {"a stored 999999999", 999999999, ""},
      {"sdk level 2147483647", 0, "sdk level 2147483647\nframes 2\n"},
      {"level 2147483647", 0, "level 2147483647\nframes 30\n"},  // no such level: an error, no board
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = scenario::tempDir("unlock");
    if (c.stored) {
      eng::Prefs::open((data / "prefs.sqlite").string());
      GameData::setIndex(1);
      eng::Prefs::get().setInt("index", c.stored);
      eng::Prefs::close();
    }
    auto r = scenario::runGameIn(data, "", std::string(c.script) + "frames 10\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto play = scenario::runGameIn(
        data, "", "wait 2\nclick BtnPlay\nframes 15\nclick BtnStart\nuntil GAME_SHOOP_START 30\nstate\n");
    ASSERT_EQ(play.exitCode, 0) << play.output;
    auto boards = play.of("board");
    ASSERT_FALSE(boards.empty()) << play.output;
    EXPECT_EQ(boards[0]["level"], 150) << "the newest level there is";
    eng::Prefs::open((data / "prefs.sqlite").string());
    EXPECT_EQ(GameData::index(), 150);
    if (!c.stored) EXPECT_EQ(eng::Prefs::get().getInt("index"), 150) << "stored held to the levels";
    eng::Prefs::close();
    std::filesystem::remove_all(data);
  }
}

// Output files the run was asked for and cannot write fail it, with a line naming the file;
// nothing says "written".
TEST(Startup, OutputFilesThatCannotBeWrittenFailTheRun) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--frames 5 --trace /dev/full", "trace file \"/dev/full\" could not be written whole"},
      {"--frames 5 --record /dev/full", "record file \"/dev/full\" could not be written whole"},
      {"--frames 5 --screenshot /dev/full", "screenshot \"/dev/full\" cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = runGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("screenshot written"), std::string::npos) << r.output;
  }
  // The screenshot command of a script fails the run the same way.
  auto r = runGame("", "frames 3\nscreenshot /dev/full\nframes 2\n");
  EXPECT_EQ(r.exitCode, 2) << r.output;
}

TEST(Startup, BrokenShopTableLeavesTheLogoSceneWithOneClearError) {
  // 120 frames are more than the 90 that reach the lobby in the first test, so a missing
  // StartScene is not for want of time.
  auto r = runGame("--frames 120 --streaming-assets " + std::string(BV_TEST_DIR) + "/data/fixtures/badshop");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto scenes = r.of("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "LogoScene");
  int errorLines = 0;
  for (auto& l : r.of("log"))
    if (l["level"] == "error") {
      ++errorLines;
      EXPECT_NE(l["text"].get<std::string>().find("Jsons/shop.json"), std::string::npos) << l.dump();
      // The error must lead to the exact field, not just the table.
      EXPECT_NE(l["text"].get<std::string>().find("GameShopListModel.list[0].coin"), std::string::npos) << l.dump();
    }
  EXPECT_EQ(errorLines, 1);
}

TEST(Startup, ScreenshotAndFrameLimit) {
  auto dir = scenario::tempDir("shot");
  auto file = (dir / "s.png").string();
  // The picture is taken at frame 5, inside the limit of 8.
  auto r = runGame("--frames 8 --screenshot " + file + " --at-frame 5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  SDL_Surface* s = IMG_Load(file.c_str());
  // IMG_Load returns null for an absent or unreadable file, so the test must stop before reading
  // the size.
  ASSERT_NE(s, nullptr) << r.output;
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  SDL_FreeSurface(s);
  std::filesystem::remove_all(dir);
}

TEST(Startup, BadScriptLineExits2AndNamesIt) {
  auto r = runGame("", "frames 2\nclick\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("script line 2"), std::string::npos) << r.output;
  auto bad = runGame("--frames x");
  EXPECT_EQ(bad.exitCode, 2);
}
