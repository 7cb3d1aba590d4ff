// The game from the command line: start-up through the logo scene into the lobby.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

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

TEST(Startup, ADataFolderThatCannotBeWrittenPlaysWithoutSavingAndSaysSoOnce) {
  auto dir = scenario::tempDir("nodata");
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // game starts.
  std::ofstream(dir / "data") << "a file where the data folder should be";
  auto r = runGame("--data-dir " + (dir / "data").string(),
                   "level 1\nuntil GAME_SHOOP_START\naim 70\nfire\nuntil GAME_SHOOP_START 60\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int memory = 0;
  for (auto& l : r.of("log"))
    if (l["level"] == "error" && l["text"].get<std::string>().find("kept in memory") != std::string::npos) ++memory;
  EXPECT_EQ(memory, 1) << r.output;
  int said = 0;
  // Each comparison adds 0 or 1, so a repeated message would make the count 2.
  for (auto& m : r.of("message"))
    said += m["text"].get<std::string>().find("Progress cannot be saved") != std::string::npos;
  EXPECT_EQ(said, 1) << "said on screen once";
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data")) << "the file in the way is left alone";
  std::filesystem::remove_all(dir);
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
