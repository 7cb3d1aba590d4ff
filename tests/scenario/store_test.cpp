// The skin store through the real game: opened from the play screen's top bar while a volley
// is in the air, a skin unlocked by a watched desktop video goes in use at once, the balls in
// flight take its picture and the turn still ends.
#include <gtest/gtest.h>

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
                   "host video-seconds 0.3\nhost inters-ready false\nlevel 1\nuntil GAME_SHOOP_START 10\n"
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
