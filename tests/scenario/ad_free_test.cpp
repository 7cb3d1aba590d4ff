// The desktop edition has no advert network: a whole run from the lobby through twenty levels
// and back asks for no banner and no interstitial, and the end panels' restart and lobby
// buttons act at once instead of waiting for an advert that never comes. The same run with the
// host's simulated adverts still asks for them.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {

// Bridge request codes of the advert requests (see platform/velsk_interface.h).
constexpr int kIntersCode = 3;
constexpr int kBannerCode = 4;

struct AdvertCount {
  int banners = 0, inters = 0, hostScreens = 0;
};

AdvertCount countAdverts(const scenario::Run& r) {
  AdvertCount c;
  for (auto& l : r.of("bridge-out")) {
    if (l.value("code", -1) == kBannerCode) ++c.banners;
    if (l.value("code", -1) == kIntersCode) ++c.inters;
  }
  for (auto& l : r.of("host"))
    if (l.contains("screen")) ++c.hostScreens;
  return c;
}

/// The lobby, then levels 1 to `levels` one after the other through the pass panel's next
/// button, every level won as soon as its first turn starts, then the lobby again; the sign-in,
/// skin store and coin shop are opened and closed on the way.
std::string lobbyToLevelsAndBack(int levels) {
  std::string s =
      "frames 90\nclick BtnDaily\nframes 20\nclick BtnClose\nframes 20\n"
      "click BtnStore\nframes 20\nclick BtnClose\nframes 20\n"
      "click BtnShop\nframes 20\nclick BtnClose\nframes 20\nclick BtnPlay\n"
      "frames 15\nclick BtnStart\n";
  for (int n = 1; n <= levels; ++n) {
    s += "until GAME_SHOOP_START 10\nemit GAME_WIN\nframes 40\n";
    s += n < levels ? "click BtnNext\nframes 15\nclick BtnStart\n" : "click BtnLobby\n";
  }
  return s + "wait 3\n";
}

}  // namespace

TEST(AdFreeScenario, LobbyToTwentyLevelsAndBackShowsNoAdvert) {
  auto r = runGame("", lobbyToLevelsAndBack(20));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto scenes = r.of("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back()["name"], "StartScene") << "the run ends in the lobby";
  int starts = 0;
  for (auto& e : r.of("event")) starts += e["name"] == "GAME_PLAY_START";
  EXPECT_EQ(starts, 20);

  AdvertCount ads = countAdverts(r);
  EXPECT_EQ(ads.banners, 0);
  EXPECT_EQ(ads.inters, 0);
  EXPECT_EQ(ads.hostScreens, 0);

  // The same run on a host that simulates an advert network asks for them again.
  auto sim = runGame("", "host simulated-adverts true\n" + lobbyToLevelsAndBack(20));
  ASSERT_EQ(sim.exitCode, 0) << sim.output;
  AdvertCount simAds = countAdverts(sim);
  EXPECT_GT(simAds.banners, 20);
  EXPECT_GT(simAds.inters, 0);
}

// Levels 1 to 30, each started, won, restarted from the pass panel, lost, given up and
// restarted from the failure panel: every restart starts the level again within a second
// (the level-start counter passes every parity, which the advert gate between levels keys on).
TEST(AdFreeScenario, RestartFromEitherEndPanelIsImmediateOnEveryLevel) {
  std::string s = "frames 90\n";
  for (int n = 1; n <= 30; ++n) {
    s += "level " + std::to_string(n) + "\nuntil GAME_SHOOP_START 10\n";
    s += "emit GAME_WIN\nframes 30\nclick BtnRestart\nframes 15\nclick BtnStart\nuntil GAME_PLAY_START 1\nframes 30\n";
    s += "emit GAME_OVER_DAOJU\nframes 30\nclick BtnGiveUp\nframes 30\n"
         "click BtnRestart\nframes 15\nclick BtnStart\nuntil GAME_PLAY_START 1\nframes 30\n";
  }
  // And the pause panel's way to the lobby is as quick.
  s += "click BtnPause\nframes 30\nclick BtnLobby\nframes 60\n";
  auto r = runGame("", s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int starts = 0;
  for (auto& e : r.of("event")) starts += e["name"] == "GAME_PLAY_START";
  EXPECT_EQ(starts, 90) << r.output;
  auto scenes = r.of("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back()["name"], "StartScene") << "the pause panel's lobby button went back at once";
  for (auto& l : r.of("debug-text")) EXPECT_NE(l["text"], "Debug,等待超时...") << "no advert timed out";
}
