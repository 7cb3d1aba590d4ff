/*
 * Checks how advert requests leave the game and how their outcome comes back. SDKManager calls end
 * up as numeric codes recorded by a fake host, while placement requests through the gate or
 * GameManager are followed by counting which continuation ran. The host's readiness flags must be
 * set before a request is due to go out. Waits are driven by running frames, and the spacing
 * between adverts by moving the clock. The last tests cover running without an advert network and
 * filling the native advert card.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input.h"
#include "platform/ad_json_box.h"
#include "platform/game_manager_platform.h"
#include "platform/platform_fixture.h"

namespace {
class AdvertTest : public PlatformTest {
 protected:
  SDKManager& sdk() { return SDKManager::Instance(); }
  // Counts requests of one kind. In these tests 1 is login, 3 an interstitial, 5 a rewarded video,
  // 8 the exit request and 11 a splash.
  int count(int code) const {
    auto c = host->codes();
    return static_cast<int>(std::count(c.begin(), c.end(), code));
  }
  // Frames until `flag` turns true, or -1.
  int framesUntil(const int& calls, int limit) {
    // calls is a reference because a continuation raises the caller's counter while the frames
    // run; a copy would stay 0 and the loop would run to its limit.
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (calls) return i;
    }
    return -1;
  }
  bool shown(const std::string& text) const {
    return std::find(debugTexts.begin(), debugTexts.end(), text) != debugTexts.end();
  }
};
}  // namespace

// ---- SDK channel

TEST_F(AdvertTest, TwoInterstitialRequestsWithinASecondShowOneASecondAfterTheSecond) {
  host->flags["getIntersFlag"] = true;
  sdk();
  frames(1);
  sdk().ShowInters();
  frames(30);
  sdk().ShowInters();
  // Now 88 frames after the first request but 58 after the second. The first wait alone would have
  // ended by now, so a count of 0 shows that the second request restarted it.
  frames(58);
  EXPECT_EQ(count(3), 0);
  frames(3);
  EXPECT_EQ(count(3), 1);
  EXPECT_FALSE(sdk().IsShow);
  // Long enough for a second wait to run out, which shows that the two requests were merged into
  // one and not queued.
  frames(120);
  EXPECT_EQ(count(3), 1);
}

TEST_F(AdvertTest, AnInterstitialThatIsNotReadyIsDroppedNotRetried) {
  host->flags["getIntersFlag"] = false;
  sdk();
  frames(1);
  sdk().ShowInters();
  // Past the point where the wait ends and readiness is looked at. The pending mark is cleared
  // there too, so becoming ready afterwards sends nothing.
  frames(70);
  EXPECT_FALSE(sdk().IsShow);
  host->flags["getIntersFlag"] = true;
  frames(120);
  EXPECT_EQ(count(3), 0);
}

TEST_F(AdvertTest, PendingInterstitialsCountRealTimeNotTheGameSpeed) {
  host->flags["getIntersFlag"] = true;
  sdk();
  frames(1);
  // At scale 0 a wait measured in game time would never end.
  eng::Time::setTimeScale(0);  // paused game
  sdk().ShowInters();
  frames(62);
  EXPECT_EQ(count(3), 1);
  // The time scale is global and would freeze the tests that follow.
  eng::Time::setTimeScale(1);
}

namespace {
// Hears ReturnGame and notes how many video requests had gone out by then.
struct ReturnGameProbe : IClientEventListener {
  explicit ReturnGameProbe(FakeActivity& h) : host(h) {}
  void OnClientEventHandler(ClientEventType, const std::vector<std::any>&) override {
    // One entry per event, holding the number of requests sent so far. The vector thus shows both
    // how often the event was raised and whether it came before the request.
    heardAfterRequests.push_back(static_cast<int>(host.codes().size()));
  }
  FakeActivity& host;
  std::vector<int> heardAfterRequests;
};
}  // namespace

TEST_F(AdvertTest, RewardedVideoOnlyStartsWhenReadyAndTheResultReachesTheHandler) {
  ReturnGameProbe probe(*host);
  EventManager::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, &probe);
  std::vector<std::string> got;
  bridge().OnRewardVideo = [&](const std::string& c) { got.push_back(c); };
  host->flags["getVideoFlag"] = false;
  sdk().ShowReward();
  EXPECT_EQ(count(5), 0);
  host->flags["getVideoFlag"] = true;
  sdk().ShowReward();
  EXPECT_EQ(count(5), 1);
  // A single entry means the attempt that was not ready raised no event; its value 0 means code 5
  // had not gone out yet.
  EXPECT_EQ(probe.heardAfterRequests, (std::vector<int>{0}));  // raised once, just before the request
  // The result comes back as a JSON text message to a named object. Type 7 marks the video result,
  // and its msg is what the handler receives.
  eng::sendMessage("SolReceive", "recieveMessageFromAndroid", R"({"type":"7","msg":"1"})");
  frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"1"}));
}

TEST_F(AdvertTest, SplashTooSoonAfterTheLastShowsAnInterstitialAndKeepsTheStamp) {
  host->flags["getIntersFlag"] = true;
  sdk().ShowSplash();
  EXPECT_EQ(host->codes(), (std::vector<int>{11}));
  advanceClock(5);
  sdk().ShowSplash();
  // No frames have run, so this interstitial goes out at once, without the one-second wait of
  // ShowInters.
  EXPECT_EQ(host->codes(), (std::vector<int>{11, 3}));
  advanceClock(6);  // 11 s after the first splash: the stamp was not renewed at 5 s
  sdk().ShowSplash();
  EXPECT_EQ(host->codes(), (std::vector<int>{11, 3, 11}));
  // Again too soon, this time measured from the second splash. With no interstitial ready either,
  // nothing is sent at all.
  advanceClock(9.9);
  host->flags["getIntersFlag"] = false;
  sdk().ShowSplash();
  EXPECT_EQ(host->codes(), (std::vector<int>{11, 3, 11}));
}

TEST_F(AdvertTest, LoginIsAskedOnlyUntilThePlayerIsLoggedIn) {
  sdk().Login();
  EXPECT_EQ(host->codes(), (std::vector<int>{1}));
  VelskCallback::InitCallback()->IsLogin = true;
  sdk().Login();
  EXPECT_EQ(host->codes(), (std::vector<int>{1}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "玩家已经登录"), lines.end());
}

TEST_F(AdvertTest, ReturningToTheForegroundRetriesTheLoginAfterTwoAndAHalfSeconds) {
  sdk();
  auto* cb = VelskCallback::InitCallback();
  frames(1);
  eng::notifyPause(false);  // asked for nothing yet: no retry
  frames(200);
  EXPECT_EQ(count(1), 0);
  // A retry needs a login that was asked for and has not succeeded. Setting this flag stands for
  // the asking.
  cb->IsShowLogin = true;
  eng::notifyPause(true);  // going away does nothing
  eng::notifyPause(false);
  frames(60);
  eng::notifyPause(false);  // restarts the wait
  // 160 frames after the first return and 100 after the second. The retry comes within 130 frames
  // of a return, so it would already have been sent had the second one not restarted the wait.
  frames(100);
  EXPECT_EQ(count(1), 0);
  frames(30);
  EXPECT_EQ(count(1), 1);
  cb->IsLogin = true;
  eng::notifyPause(false);
  frames(200);
  EXPECT_EQ(count(1), 1);
}

TEST_F(AdvertTest, TheBackKeySendsTheExitRequestOnlyWhereItIsTheDeviceBackKey) {
  sdk();
  frames(1);
  eng::Input::injectKey("escape");
  frames(1);
  EXPECT_EQ(count(8), 0);
  SDKManager::backKeyExits = true;
  // Two presses give two requests; the first does not block the second.
  for (int i = 0; i < 2; ++i) {
    eng::Input::injectKey("escape");
    frames(1);
  }
  EXPECT_EQ(count(8), 2);
}

// ---- placement channel

TEST_F(AdvertTest, PlayAdvertEndsThroughItsErrorPathAfterSixSeconds) {
  int ok = 0, err = 0, cancel = 0;
  // With a single callback, that callback is run when the request fails, so ok measures the
  // timeout of this call. In the five-argument call below ok is the done role and must stay
  // untouched, which is why the total ends at 1.
  GameManager::PlayAdvert(Advans::SHOPPLAY, "4", [&] { ++ok; });  // callback in the error role
  GameManager::PlayAdvert(
      Advans::SHOPPLAY, "4", [&] { ++ok; }, [&] { ++err; }, [&] { ++cancel; });
  EXPECT_TRUE(shown("准备播放视频"));
  int at = framesUntil(ok, 400);
  EXPECT_GE(at, 295);
  EXPECT_LE(at, 310);
  EXPECT_EQ(err, 1);
  // Runs well past the timeout again to show that each request ends once.
  frames(400);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_TRUE(shown("Debug,等待超时..."));
}

namespace {
// One request to the gate. In the table the XP placements need a level above 10, a suitable entry
// count and closeAD off: at level 15 counts 2 and 4 pass while 0, 1 and 3 do not, and at level 120
// a count of 1 is enough. The other two placements pass at low levels, one of them even with
// closeAD on.
struct GateCase {
  int level;
  int entries;
  std::string id;
  bool closeAD;
  bool passes;  // reaches the placement request (ends with failBack ~6 s later)
};
}  // namespace

TEST_F(AdvertTest, GateLetsThroughOnlyTheCountedLevelStartsAboveLevelTen) {
  const GateCase cases[] = {
      {9, 2, Advans::XPGGREPLAY, false, false},  {15, 0, Advans::XPGGREPLAY, false, false},
      {15, 1, Advans::XPGGREPLAY, false, false}, {15, 2, Advans::XPGGREPLAY, false, true},
      {15, 3, Advans::XPSBREPLAY, false, false}, {15, 4, Advans::XPSBBACK, false, true},
      {99, 5, Advans::XPZTBACK, false, false},   {120, 1, Advans::XPZTBACK, false, true},
      {120, 0, Advans::XPZTBACK, false, false},  {120, 1, Advans::XPZTBACK, true, false},
      {5, 0, Advans::YULANADDBALL, true, true},  {1, 0, Advans::SHOPPLAY, false, true},
  };
  for (auto& c : cases) {
    // A fresh module for each case; otherwise the ten-second spacing after a passing case would
    // hold back the next one.
    gdk_module_manger::resetForTests({gdk_module_manger::factory<AdvansBoxMoudle>()});
    eng::Prefs::get().setString("closeAD", c.closeAD ? "ON" : "OFF");
    level = c.level;
    gate().enterLevelTimes = c.entries;
    int cb = 0, fail = 0;
    gate().PlayAD(
        c.id, "2", [&] { ++cb; }, [&] { ++fail; });
    std::string what = "level " + std::to_string(c.level) + " entries " + std::to_string(c.entries) + " " + c.id;
    // A request that is held back runs its done continuation at once, so the game goes on. One
    // that passes runs neither until it times out, and then failBack.
    EXPECT_EQ(cb, c.passes ? 0 : 1) << what;
    frames(320);
    EXPECT_EQ(cb, c.passes ? 0 : 1) << what;
    EXPECT_EQ(fail, c.passes ? 1 : 0) << what;
    // The gate reads the entry count but must not change it.
    EXPECT_EQ(gate().enterLevelTimes, c.entries) << what;
  }
}

TEST_F(AdvertTest, GatedRequestsAreTenSecondsApart) {
  level = 15;
  gate().enterLevelTimes = 2;
  int cb = 0, fail = 0;
  gate().PlayAD(
      Advans::XPSBREPLAY, "2", [&] { ++cb; }, [&] { ++fail; });
  auto first = gate().lastXPplaytime;
  ASSERT_TRUE(first);
  advanceClock(5);
  gate().PlayAD(
      Advans::XPSBREPLAY, "2", [&] { ++cb; }, [&] { ++fail; });
  EXPECT_EQ(cb, 1);
  EXPECT_TRUE(shown("10s内不播插屏"));
  // A refused request does not renew the stamp, so repeated tries cannot push the next advert
  // further away.
  EXPECT_EQ(gate().lastXPplaytime, first);
  advanceClock(5);  // exactly 10 s: still too soon
  gate().PlayAD(
      Advans::XPSBREPLAY, "2", [&] { ++cb; }, [&] { ++fail; });
  EXPECT_EQ(cb, 2);
  advanceClock(0.5);
  gate().PlayAD(
      Advans::XPSBREPLAY, "2", [&] { ++cb; }, [&] { ++fail; });
  EXPECT_EQ(cb, 2);
  EXPECT_EQ(gate().playAdTimes, 1);
  EXPECT_EQ(gate().lastAdType, "2");
  frames(320);
  // The first and last requests passed and both timed out; the two refused ones had already ended
  // through cb.
  EXPECT_EQ(fail, 2);
  EXPECT_EQ(cb, 2);
}

TEST_F(AdvertTest, MissingContinuationsAreSkipped) {
  level = 15;
  gate().enterLevelTimes = 2;
  gate().PlayAD(Advans::XPSBREPLAY, "2", nullptr, nullptr);
  // Level 3 is held back, so this call reaches the done continuation, while the one above reaches
  // the failure one. Both are null and must be skipped without an error.
  level = 3;
  gate().PlayAD(Advans::XPSBREPLAY, "2", nullptr, nullptr);
  frames(320);
  EXPECT_TRUE(errors.empty());
}

// ---- no advert network (the desktop edition)

// Every request that would show an advert does nothing, and every placement, gated or not,
// ends at once through its done continuation: nothing waits for an advert that never comes.
TEST_F(AdvertTest, WithoutAnAdvertNetworkNothingIsShownAndEveryPlacementIsDoneAtOnce) {
  PlatformHooks::advertNetwork = [] { return false; };
  // Both kinds of advert are reported ready, so the missing network is the only thing that can
  // hold them back.
  host->flags["getIntersFlag"] = true;
  host->flags["getVideoFlag"] = true;
  int videoResults = 0;
  bridge().OnRewardVideo = [&](const std::string&) { ++videoResults; };
  sdk().ShowBanner("0");
  sdk().ShowInters();
  sdk().ShowInters2();
  sdk().ShowReward();
  sdk().ShowSplash();
  // Outlasts the one-second wait of a pending interstitial, which would otherwise be missed.
  frames(120);
  EXPECT_TRUE(host->codes().empty()) << "no banner, interstitial, video or splash request";
  EXPECT_EQ(videoResults, 0);

  level = 15;
  gate().enterLevelTimes = 2;  // a start the gate would let an interstitial through on
  const std::string ids[] = {Advans::XPGGREPLAY, Advans::XPSBREPLAY,   Advans::XPSBBACK,
                             Advans::XPZTBACK,   Advans::YULANADDBALL, Advans::SHOPPLAY};
  for (const auto& id : ids) {
    int cb = 0, fail = 0;
    gate().PlayAD(
        id, "2", [&] { ++cb; }, [&] { ++fail; });
    EXPECT_EQ(cb, 1) << id;
    // Longer than the placement timeout, so a request that had started after all would show up in
    // fail.
    frames(400);
    EXPECT_EQ(cb, 1) << id;
    EXPECT_EQ(fail, 0) << id;
  }
  int ok = 0, err = 0;
  GameManager::PlayAdvert(Advans::SHOPPLAY, "4", [&] { ++ok; });
  // The error and cancel roles share one counter, so a single check at the end rules out both.
  GameManager::PlayAdvert(
      "10003", "4", [&] { ++ok; }, [&] { ++err; }, [&] { ++err; });
  EXPECT_EQ(ok, 2);
  frames(400);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(shown("Debug,等待超时..."));
}

// ---- native advert card

TEST_F(AdvertTest, ANativeAdvertCardShowsItsTextsAndHidesPicturesItCannotFetch) {
  eng::Node* card = scene().createChild("AdCard");
  auto* box = card->addComponent<AdJsonBox>();
  box->img = card->createChild("img")->addComponent<eng::Image>();
  box->icon = card->createChild("icon")->addComponent<eng::Image>();
  box->tittle = card->createChild("tittle")->addComponent<eng::Text>();
  box->des = card->createChild("des")->addComponent<eng::Text>();
  // Stands in for the network: "broken" reports an error and gives no picture, "ghost" gives a
  // sprite that exists.
  AdJsonBox::download = [](const std::string& url, std::string& error) -> eng::SpritePtr {
    if (url == "broken") error = "404";
    return eng::Resources::trySprite(url == "ghost" ? "UI/Ball/ghost" : "no/such/picture");
  };
  box->OnShowInfo("Title", "Words", "broken", "ghost");
  EXPECT_EQ(box->tittle->text(), "Title");
  EXPECT_EQ(box->des->text(), "Words");
  // The texts are there right after the call, while the pictures are checked after a few frames.
  frames(3);
  EXPECT_FALSE(box->img->node()->activeSelf());
  EXPECT_TRUE(box->icon->node()->activeSelf());
  ASSERT_NE(box->icon->sprite(), nullptr);
  EXPECT_EQ(box->icon->sprite()->path(), "UI/Ball/ghost");
  AdJsonBox::download = nullptr;
  box->OnShowInfo("T", "D", "x", "y");  // no downloader at all: both pictures hide
  frames(3);
  // The icon was visible with a picture from the first call, so this also shows that an old
  // picture is not left standing.
  EXPECT_FALSE(box->icon->node()->activeSelf());
}
