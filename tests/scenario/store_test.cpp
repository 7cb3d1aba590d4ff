// The skin store through the real game: opened from the play screen's top bar while a volley
// is in the air, a skin unlocked by a watched desktop video goes in use at once, the balls in
// flight take its picture, the turn still ends, and the next volley flies with it.
#include <gtest/gtest.h>

#include <set>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
long firstIndex(const scenario::Run& r, const std::string& kind, const std::string& key, const std::string& value,
                long from = 0) {
  for (size_t i = static_cast<size_t>(from); i < r.trace.size(); ++i)
    if (r.trace[i].value("kind", "") == kind && r.trace[i].value(key, "") == value) return static_cast<long>(i);
  return -1;
}
}  // namespace

TEST(StoreScenario, ASkinUnlockedDuringAVolleyChangesTheBallsAndTheTurnGoesOn) {
  auto r = runGame("",
                   "host simulated-adverts true\nhost video-seconds 0.3\nhost inters-ready false\nlevel 1\nuntil "
                   "GAME_SHOOP_START 10\n"
                   "aim 80\nfire\nframes 20\nclick BtnStore\nframes 20\nclick ButtonUnlock\nwait 1\n"
                   "click BtnClose\nuntil GAME_SHOOP_START 60\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  const long fire = firstIndex(r, "event", "name", "GAME_BALL_FORCE");
  const long change = firstIndex(r, "event", "name", "BALLCHANGE");
  const long turn = firstIndex(r, "event", "name", "GAME_SHOOP_START", fire);
  ASSERT_GE(fire, 0) << r.output;
  EXPECT_GT(change, fire) << "the skin changed during the volley";
  EXPECT_GT(turn, change) << "and the turn still ended";
  for (const char* line : {"OnBuyClick：购买事件 -- 改为看视频广告事件", "VideoCallBack:视频播放成功", "OnCloseClick"})
    EXPECT_GE(r.logIndex(line), 0) << line;
}

namespace {
/// The ball pictures of every `state` line, in order.
std::vector<std::set<std::string>> picturesOfEachState(const scenario::Run& r) {
  std::vector<std::set<std::string>> out;
  for (auto& b : r.of("board")) {
    std::set<std::string> seen;
    for (auto& p : b["ballPictures"]) seen.insert(p.get<std::string>());
    out.push_back(seen);
  }
  return out;
}
}  // namespace

TEST(StoreScenario, TheSkinChosenShowsOnTheRunningVolleyAndTheNext) {
  // Before the first volley skin 1 is unlocked by a video and skin 0 put back in use; in the
  // middle of the volley the store puts skin 1 in use.
  const std::string unlock1use0 =
      "click BtnStore\nframes 20\nclick ButtonUnlock\nwait 1\nclick ButtonUse\nframes 2\nclick BtnClose\nframes 20\n";
  const std::string use1 = "click BtnStore\nframes 20\nclick ButtonUse\nframes 2\nclick BtnClose\nframes 20\n";
  auto r = runGame("",
                   "host simulated-adverts true\nhost video-seconds 0.3\nhost inters-ready false\nlevel 1\nuntil "
                   "GAME_SHOOP_START 10\n" +
                       unlock1use0 + "state\naim 80\nfire\nframes 20\nstate\n" + use1 +
                       "state\n"                             // the running volley
                       "until GAME_SHOOP_START 60\nstate\n"  // the next volley at the muzzle
                       "aim 100\nfire\nframes 20\nstate\n"   // and in flight
                       "until GAME_SHOOP_START 60\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  const std::set<std::string> skin0{"UI/Ball/ball_0"}, skin1{"UI/Ball/ball_1"};
  auto states = picturesOfEachState(r);
  ASSERT_EQ(states.size(), 5u) << r.output;
  EXPECT_EQ(states[0], skin0) << "the first volley at the muzzle";
  EXPECT_EQ(states[1], skin0) << "the first volley in flight";
  EXPECT_EQ(states[2], skin1) << "the running volley changes its picture at once";
  EXPECT_EQ(states[3], skin1) << "the next volley";
  EXPECT_EQ(states[4], skin1) << "the next volley in flight";
  auto boards = r.of("board");
  bool flying = false;
  for (auto& b : boards[2]["balls"]) flying = flying || b == "Battle";
  EXPECT_TRUE(flying) << "the balls were still in flight when the skin changed: " << boards[2].dump();
  int turns = 0;
  for (auto& e : r.of("event")) turns += e["name"] == "GAME_SHOOP_START";
  EXPECT_EQ(turns, 3) << "every turn ends: the start and two volleys";
}
