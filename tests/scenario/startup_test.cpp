// The game from the command line: start-up through the logo scene into the lobby.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

using scenario::runGame;

TEST(Startup, LogoSceneLoadsTheTablesAndOpensTheLobby) {
  auto r = runGame("--frames 90");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto scenes = r.of("scene");
  ASSERT_GE(scenes.size(), 2u) << r.output;
  EXPECT_EQ(scenes[0]["name"], "LogoScene");
  EXPECT_EQ(scenes[1]["name"], "StartScene");
  long before = r.logIndex("Before scene loaded"), init = r.logIndex("gdk_game_manager init"),
       after = r.logIndex("After scene loaded"), done = r.logIndex("完成!"),
       config = r.logIndex("gameConfig_________GameConfigModel"), done2 = r.logIndex("完成! 2");
  EXPECT_GE(before, 0);
  EXPECT_LT(before, init);
  EXPECT_LT(init, after);
  EXPECT_LT(after, done);
  EXPECT_LT(done, config);
  EXPECT_LT(config, done2);
  EXPECT_TRUE(r.of("log").size() > 0);
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
}

TEST(Startup, ADataFolderThatCannotBeWrittenPlaysWithoutSavingAndSaysSoOnce) {
  auto dir = scenario::tempDir("nodata");
  std::ofstream(dir / "data") << "a file where the data folder should be";
  auto r = runGame("--data-dir " + (dir / "data").string(),
                   "level 1\nuntil GAME_SHOOP_START\naim 70\nfire\nuntil GAME_SHOOP_START 60\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int memory = 0;
  for (auto& l : r.of("log"))
    if (l["level"] == "error" && l["text"].get<std::string>().find("kept in memory") != std::string::npos) ++memory;
  EXPECT_EQ(memory, 1) << r.output;
  int said = 0;
  for (auto& m : r.of("message"))
    said += m["text"].get<std::string>().find("Progress cannot be saved") != std::string::npos;
  EXPECT_EQ(said, 1) << "said on screen once";
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data")) << "the file in the way is left alone";
  std::filesystem::remove_all(dir);
}

TEST(Startup, BrokenShopTableLeavesTheLogoSceneWithOneClearError) {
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
      EXPECT_NE(l["text"].get<std::string>().find("GameShopListModel.list[0].coin"), std::string::npos) << l.dump();
    }
  EXPECT_EQ(errorLines, 1);
}

TEST(Startup, ScreenshotAndFrameLimit) {
  auto dir = scenario::tempDir("shot");
  auto file = (dir / "s.png").string();
  auto r = runGame("--frames 8 --screenshot " + file + " --at-frame 5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  SDL_Surface* s = IMG_Load(file.c_str());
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
