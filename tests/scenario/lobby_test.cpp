// The lobby through the real game: the back key asks the exit question and the level map
// button opens the map.
#include <gtest/gtest.h>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
// Bridge-out lines without a code are skipped: reading the missing key would give a null, and
// converting that to int throws.
std::vector<int> requestCodes(const scenario::Run& r) {
  std::vector<int> codes;
  for (auto& o : r.of("bridge-out"))
    if (o.contains("code")) codes.push_back(o["code"]);
  return codes;
}
std::vector<std::string> scenes(const scenario::Run& r) {
  std::vector<std::string> out;
  for (auto& s : r.of("scene")) out.push_back(s["name"]);
  return out;
}
}  // namespace

TEST(LobbyScenario, EscapeInTheLobbyAsksTheExitQuestion) {
  // The answer is set before the key press, so it is already in place when the question comes up;
  // the 90 frames let the run get past the logo scene first.
  auto r = runGame("", "host exit-answer false\nframes 90\nkey escape\nframes 10\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto codes = requestCodes(r);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 8), 1) << "one exit request";
  EXPECT_EQ(scenes(r).back(), "StartScene") << "declining the question stays in the lobby";
}

TEST(LobbyScenario, LevelMapButtonOpensTheMap) {
  auto r = runGame("", "frames 90\nclick BtnLevel\nframes 10\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  // The whole list is compared in order, so a repeated or extra scene fails too.
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"LogoScene", "StartScene", "LevelScene"}));
  // logIndex matches the full text, not a part of it, and gives -1 when no log line has it.
  EXPECT_GE(r.logIndex("LevelInfoBox OnStart!"), 0);
  EXPECT_GE(r.logIndex("StartScene 完成!1"), 0);
}
