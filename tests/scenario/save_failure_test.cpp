// The disk fills up while a level is being played: the game goes on, says once that progress
// cannot be saved, exits normally, and the save it leaves opens as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scenario_support.h"

namespace fs = std::filesystem;

TEST(SaveFailure, ADiskThatFillsUpDuringPlayIsSaidOnceAndPlayGoesOn) {
  const fs::path data = scenario::tempDir("full");
  // A first run makes the save.
  ASSERT_EQ(scenario::runGameIn(data, "--frames 120").exitCode, 0);
  // The limit's signal ignored by the shell that starts the game, and left as it comes.
  for (const char* trap : {"trap '' XFSZ; ", ""}) {
    SCOPED_TRACE(trap);
    std::uintmax_t largest = 0;
    for (auto& e : fs::directory_iterator(data))
      if (e.is_regular_file()) largest = std::max(largest, e.file_size());

    // The second run may write files only a little larger than the save is now (the start-up's
    // few changes fit); every press of the light button in play is one more change, and they
    // soon do not fit. A full disk refuses a write the same way, without the signal; the game
    // ignores the signal of the limit itself.
    const fs::path dir = scenario::tempDir("full-run");
    std::string script = "level 1\nuntil GAME_SHOOP_START\n";
    for (int i = 0; i < 40; ++i) script += "click BtnLight\nframes 2\n";
    script += "aim 80\nfire\nuntil GAME_SHOOP_START 60\n";
    std::ofstream(dir / "script.txt") << script;
    const std::string shell = std::string(trap) + "ulimit -f " + std::to_string(largest / 1024 + 64) + "; exec " +
                              BV_GAME_BINARY + " --headless --data-dir " + data.string() +
                              " --trace /dev/stdout --script " + (dir / "script.txt").string() + " 2>/dev/null";
    const scenario::Run run = scenario::runProgram({"/bin/bash", "-c", shell});
    std::vector<nlohmann::json> trace;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] == '{') trace.push_back(nlohmann::json::parse(line, nullptr, false));
    EXPECT_EQ(run.exitCode, 0) << "play went on to the end of the script";

    long playFrom = -1, saidAt = -1;
    int said = 0, errors = 0;
    for (auto& t : trace) {
      if (t.is_discarded()) continue;
      const std::string kind = t.value("kind", "");
      if (kind == "scene" && t.value("name", "") == "GameScene" && playFrom < 0) playFrom = t.value("frame", -1L);
      if (kind == "message" && t.value("id", "") == "toast.cannotSave") {
        ++said;
        saidAt = t.value("frame", -1L);
      }
      if (kind == "log" && t.value("level", "") == "error") {
        ++errors;
        EXPECT_NE(t.value("text", "").find("kept in memory"), std::string::npos) << t.dump();
      }
    }
    EXPECT_EQ(said, 1) << "said on screen once";
    EXPECT_EQ(errors, 1) << "one error, and no engine error from the failed writes";
    EXPECT_GE(playFrom, 0);
    EXPECT_GT(saidAt, playFrom) << "the disk filled up during play";

    // Without the limit the save opens normally: not damaged, not renamed.
    auto again = scenario::runGameIn(data, "--frames 120");
    EXPECT_EQ(again.exitCode, 0) << again.output;
    for (auto& l : again.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
    for (auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    fs::remove_all(dir);
  }
  fs::remove_all(data);
}
