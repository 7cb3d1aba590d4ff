#include "platform/host/desktop_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/error.h"
#include "engine/input.h"
#include "engine/script.h"
#include "platform/platform_fixture.h"

namespace {
class HostTest : public PlatformTest {
 protected:
  // A host that draws (window mode) or one that answers from its settings (headless).
  DesktopHost& install(bool headless) {
    desk = std::make_shared<DesktopHost>(headless);
    attachDesktopHost(desk);
    VelskInterface::resetForTests();
    // The flag is static and the back key test turns it on, so each install puts it back.
    SDKManager::backKeyExits = false;
    return *desk;
  }
  void TearDown() override {
    desk.reset();
    PlatformTest::TearDown();
  }
  void click(eng::Vec2 p) {
    // Press and release go in with no frame between them; callers run frames before they look at
    // the result.
    eng::Input::injectPointer(eng::PointerEvent::Down, p);
    eng::Input::injectPointer(eng::PointerEvent::Up, p);
  }
  std::vector<std::string> rewards;
  void watchRewards() {
    bridge().OnRewardVideo = [this](const std::string& c) { rewards.push_back(c); };
  }
  std::shared_ptr<DesktopHost> desk;
};
}  // namespace

TEST_F(HostTest, LoginSucceedsAfterItsDelay) {
  install(true);
  bool in = false;
  bridge().OnLoginSuccess = [&] { in = true; };
  SDKManager::Instance().Login();
  // At 60 frames a second, 55 frames are about 0.92 s and 65 in total about 1.08 s, so the answer
  // must fall between the two.
  frames(55);
  EXPECT_FALSE(in);
  frames(10);
  EXPECT_TRUE(in);
  EXPECT_TRUE(VelskCallback::InitCallback()->IsLogin);
}

TEST_F(HostTest, HeadlessRewardedVideosAnswerFromTheSettings) {
  auto& h = install(true);
  watchRewards();
  SDKManager::Instance().ShowReward();
  frames(5 * 60 + 20);
  EXPECT_EQ(rewards, (std::vector<std::string>{"1"}));
  h.settings.set("video-result", "0");
  SDKManager::Instance().ShowReward();
  frames(5 * 60 + 20);
  // A video that is not ready gives no answer at all: the third request leaves the list at "1",
  // "0".
  h.settings.set("video-ready", "false");
  SDKManager::Instance().ShowReward();
  frames(5 * 60 + 20);
  EXPECT_EQ(rewards, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
}

TEST_F(HostTest, ARewardedVideoWatchedToTheEndGrantsAndOneClosedEarlyDoesNot) {
  auto& h = install(false);
  watchRewards();
  std::vector<bool> pauses;
  int listener = eng::addPauseListener([&](bool p) { pauses.push_back(p); });
  SDKManager::Instance().ShowReward();
  EXPECT_EQ(pauses, (std::vector<bool>{true}));  // the advert covers the game like an activity
  EXPECT_EQ(h.screen, DesktopHost::Screen::Rewarded);
  frames(60);
  click({0, 0});  // not the close button: the video goes on, the game sees nothing
  frames(1);
  EXPECT_FALSE(eng::Input::pointerDownThisFrame());
  EXPECT_EQ(h.screen, DesktopHost::Screen::Rewarded);
  // Only about one second of the five has played, so this close gives "0" and not "1".
  click(DesktopHost::rewardCloseButton().center());
  frames(30);
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
  EXPECT_EQ(rewards, (std::vector<std::string>{"0"}));
  SDKManager::Instance().ShowReward();
  frames(5 * 60 + 20);
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
  EXPECT_EQ(rewards, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
  // The listener writes to the local vector by reference, so it must be removed before that vector
  // goes away.
  eng::removePauseListener(listener);
}

TEST_F(HostTest, InterstitialsCloseThemselvesOrOnAClick) {
  auto& h = install(false);
  h.settings.set("inters-seconds", "2");
  SDKManager::Instance().ShowInters2();
  EXPECT_EQ(h.screen, DesktopHost::Screen::Interstitial);
  // 125 frames are about 2.08 s, just past the two seconds set above.
  frames(125);
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
  SDKManager::Instance().ShowInters2();
  click({100, 100});
  frames(1);
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
  // The click that closes the advert is used up by the host and must not reach the game as well.
  EXPECT_FALSE(eng::Input::pointerDownThisFrame());
  h.settings.set("inters-ready", "false");
  SDKManager::Instance().ShowInters2();
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
}

TEST_F(HostTest, TheBannerStripTakesOnlyItsOwnClicks) {
  auto& h = install(false);
  SDKManager::Instance().ShowBanner("0");
  EXPECT_TRUE(h.bannerShown);
  // This point lies on the strip near the bottom edge, so the host keeps the click; the one at the
  // centre passes through to the game.
  click({0, -600});
  frames(1);
  EXPECT_FALSE(eng::Input::pointerDownThisFrame());
  click({0, 0});
  frames(1);
  EXPECT_TRUE(eng::Input::pointerDownThisFrame());
}

TEST_F(HostTest, TheBackKeyAsksQuitAndNoOrBackAgainDismissesIt) {
  auto& h = install(false);
  // Called for its effect alone, so that the manager exists before the first key arrives.
  SDKManager::Instance();
  SDKManager::backKeyExits = true;
  frames(1);
  eng::Input::injectKey("escape");
  frames(1);
  EXPECT_EQ(h.screen, DesktopHost::Screen::ExitDialog);
  click(DesktopHost::exitNoButton().center());
  frames(1);
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
  // The first press opens the dialog again and the second closes it, rather than asking twice.
  eng::Input::injectKey("escape");
  frames(1);
  eng::Input::injectKey("escape");
  frames(1);
  EXPECT_EQ(h.screen, DesktopHost::Screen::None);
}

TEST_F(HostTest, UnknownMethodsFailLikeTheAndroidSide) {
  auto& h = install(true);
  EXPECT_THROW(h.call("noSuchMethod", {}), eng::Error);
  // A known name with the wrong arguments throws too: it takes a code and a string, as the call
  // below shows.
  EXPECT_THROW(h.call("ReciveMessageFromKestrin", {std::string("x")}), eng::Error);
  errors.clear();
  SDKInterfaceAndroid bridgeToHost(desk);
  // Code 4 is the banner request, and it takes effect within the call, with no frame run.
  bridgeToHost.jo->call("ReciveMessageFromKestrin", {int32_t{4}, std::string("0")});
  EXPECT_TRUE(h.bannerShown);
}

TEST_F(HostTest, SettingsComeFromTheDataFolderAndBadOnesAreReportedOnce) {
  auto& h = install(true);
  std::string file = eng::dataDir() + "/host_settings.json";
  { std::ofstream(file) << R"({"video-ready": false, "login-delay": 0.5, "video-seconds": "soon", "colour": 1})"; }
  // Bad entries do not spoil the good ones: two values are taken, while "soon" and the unknown
  // "colour" give one error each.
  h.loadSettings();
  std::filesystem::remove(file);
  EXPECT_FALSE(h.settings.videoReady);
  EXPECT_FLOAT_EQ(h.settings.loginDelay, 0.5f);
  EXPECT_FLOAT_EQ(h.settings.videoSeconds, 5.0f);  // the shipped value stays
  EXPECT_EQ(errors.size(), 2u);
  errors.clear();
  { std::ofstream(file) << "{ broken"; }
  // Text that does not parse gives a single error, and the false loaded before does not survive
  // it.
  h.loadSettings();
  std::filesystem::remove(file);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(h.settings.videoReady);  // back to the shipped settings
}

TEST_F(HostTest, TheHostScriptCommandChangesSettingsAndRejectsBadOnes) {
  // The test's own host is attached after this one, and the script command must reach that later
  // host, since h is what gets checked.
  installDesktopHost();
  auto& h = install(true);
  eng::Script::loadText("host video-ready false\nhost pause false\n");
  frames(3);
  EXPECT_FALSE(h.settings.videoReady);
  // Bad settings are refused while the text loads, before any frame runs.
  EXPECT_THROW(eng::Script::loadText("host colour red\n"), eng::Error);
  EXPECT_THROW(eng::Script::loadText("host video-seconds -1\n"), eng::Error);
}

// A setting the host cannot take is refused with one error naming it, and the setting keeps
// its value.
TEST_F(HostTest, SettingsOutOfTheirRangeAreRefusedAndKeepTheirValue) {
  auto& h = install(true);
  h.settings.set("banner-height", "150");
  struct Case {
    const char *key, *value, *says;
  } cases[] = {
      {"banner-height", "5000", "0 to 200"},
      {"banner-height", "-1", ">= 0"},
      {"banner-height", "tall", "needs a number"},
      {"banner-depth", "10", "unknown host setting"},
  };
  for (const Case& c : cases) {
    try {
      h.settings.set(c.key, c.value);
      // Reached only when set did not throw; the failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.key << " " << c.value << " was taken";
    } catch (const eng::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(h.settings.bannerHeight, 150);
  // The upper bound itself is allowed.
  h.settings.set("banner-height", "200");
  EXPECT_EQ(h.settings.bannerHeight, 200);
}
