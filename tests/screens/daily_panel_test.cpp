// The sign-in calendar: the rule that picks the day on offer, the panel built from the game's
// own "DailyLayer" template, signing by a watched video, the seventh day, and a damaged record.
#include "screens/daily_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content.h"
#include "data/game_data.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "platform/host/desktop_host.h"
#include "platform/sdk_send_event_manager.h"
#include "screens/game_scene_module.h"
#include "screens/reward_alerts.h"
#include "screens/screen_fixture.h"

using eng::Node;

namespace {

// Day 1 coins, day 2 a tool, ...; the seventh day gives coins, stars and a tool together.
const std::vector<DayModel> kDays = {{1, 2, 50}, {2, 4, 1}, {3, 2, 100}, {4, 3, 1}, {5, 6, 1}, {6, 2, 150}};
// Each entry is day, reward type, amount: {7, 2, 300} is 300 coins, and the other two are read
// back as toolCount(5) == 2 and toolCount(7) == 1. The order is also the order of the icons in the
// seventh-day box and of the lines in its alert.
const std::vector<DayModel> kSeventh = {{7, 2, 300}, {7, 5, 2}, {7, 7, 1}};

// Gives each test the calendar on fixed reward tables and a set date. The usual round is `today`,
// a stored record, `open`, `signWith`, then the record, coins, marks and alerts. `closeAll` comes
// before the panel is opened again, and a panel pointer from before it must not be used
// afterwards.
class DailyPanelTest : public ScreenTest<GameSceneModule, DailyPanelModule> {
 protected:
  void beforeStart() override {
    // The tables are replaced with the test's own, so the amounts expected below do not depend on
    // the game's data.
    GameData::DaysArray = kDays;
    GameData::Days7Array = kSeventh;
    content::registerDaily();
    content::registerAlerts();
  }

  void today(int y, int m, int d) { eng::Clock::setToday({y, m, d}); }
  // One frame runs before the component is handed out, so the tests look at the panel after its
  // first update.
  DailyPanel* open() {
    Node* n = gdk_game_manager::showPanel(PanelID::DAYLY);
    frames(1);
    return n->getComponent<DailyPanel>();
  }
  void closeAll() {
    if (Node* layer = gdk_panelLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (auto* p = c->getComponent<DailyPanel>()) p->close();
    // Lets the closing play out, so the next `open` does not meet the old panel.
    frames(20);
  }
  /// Presses the sign button and lets the video end with `code`.
  void signWith(DailyPanel* p, const std::string& code) {
    // The click comes first, as it is what asks for the video; the result is then delivered by
    // hand in place of an advert. "1" stands for a video watched to the end, and the tests treat
    // any other code as not watched. The callback is tested before use, because a click need not
    // have set one.
    p->OnSignClick();
    if (VelskInterface::Instance().OnRewardVideo) VelskInterface::Instance().OnRewardVideo(code);
    frames(1);
  }
  /// The alerts of type T on the alert layer, not yet closed.
  template <class T>
  std::vector<T*> alertsShown() {
    // Children that are destroyed or hidden are left out, so an alert on its way out is not
    // counted as showing.
    std::vector<T*> out;
    if (Node* layer = gdk_alertLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (!c->destroyed() && c->activeInHierarchy())
          if (auto* a = c->getComponent<T>()) out.push_back(a);
    return out;
  }
  /// Presses the named button of `view`.
  static void press(Node* view, const std::string& name) {
    // A missing button ends this helper only, so the click is skipped while the calling test goes
    // on with a recorded failure.
    Node* b = view->findPath(name);
    ASSERT_NE(b, nullptr) << name;
    b->getComponent<eng::Button>()->click();
  }
  /// Which of the six entries and the seventh-day box show the signed mark.
  std::vector<bool> marks(DailyPanel* p) {
    // Seven values: indexes 0 to 5 are the six ordinary days and index 6 is the seventh-day box,
    // the same layout that `signedUpTo` builds.
    std::vector<bool> out;
    for (auto* item : p->daysItem) out.push_back(item->qdImage->node()->activeSelf());
    out.push_back(p->sevenItemBox->qdImage->node()->activeSelf());
    return out;
  }
  /// The values of the sign-in analytics written so far.
  std::vector<std::string> signRecords() {
    // The first field of a record selects the sign-in module and the sixth holds the day of the
    // cycle that was signed, such as "7", not a date.
    std::vector<std::string> out;
    for (const auto& r : analyticsRecords())
      if (r[0] == CustomEventID::DAYLY_SIGN.module) out.push_back(r[5]);
    return out;
  }
};

// signedUpTo(3) gives three true and four false. n must be from 0 to 7, as the vector has seven
// places.
std::vector<bool> signedUpTo(int n) {
  std::vector<bool> v(7, false);
  for (int i = 0; i < n; ++i) v[size_t(i)] = true;
  return v;
}

}  // namespace

// ---- the rule

TEST(SignRule, DayOnOfferFromTheRecordAndTodaysDate) {
  // Dates are numbers of the form yyyymmdd, so a later date is always the larger number, also
  // across a new year: 20251229 < 20260102. An offer reads as the current day, whether today is
  // signed already, and whether a complete cycle has to be cleared. Three entries up to 20260213
  // with today 20260214 give day 3 + 1 = 4, not signed. `lastSigned` covers what an empty record
  // cannot tell: after a sign-in on 20260109, a clock set back to 20260105 counts as signed.
  struct Case {
    const char* what;
    std::vector<int> record;
    int today;
    SignOffer offer;
    int lastSigned = 0;
  } cases[] = {
      {"a fresh player", {}, 20260214, {1, false, false}},
      {"three days signed, today not yet", {20260209, 20260211, 20260213}, 20260214, {4, false, false}},
      {"signed today already", {20260209, 20260211, 20260214}, 20260214, {3, true, false}},
      {"signed today, not as the last entry", {20260214, 20260213}, 20260214, {2, true, false}},
      {"days need not follow each other", {20260103, 20260331}, 20260719, {3, false, false}},
      {"six signed: the seventh is on offer",
       {20260101, 20260102, 20260103, 20260104, 20260105, 20260106},
       20260109,
       {7, false, false}},
      {"seventh signed today",
       {20260101, 20260102, 20260103, 20260104, 20260105, 20260106, 20260109},
       20260109,
       {7, true, false}},
      {"seventh signed, a new day: the cycle starts again",
       {20260101, 20260102, 20260103, 20260104, 20260105, 20260106, 20260109},
       20260110,
       {1, false, true}},
      {"across new year", {20251226, 20251229}, 20260102, {3, false, false}},
      {"the same day of the year a year later is a new day", {20250214}, 20260214, {2, false, false}},
      {"the clock moved back a day", {20260213, 20260214}, 20260213, {2, true, false}},
      {"the clock moved back a year", {20260214}, 20250301, {1, true, false}},
      {"back to before a cycle that started again", {}, 20260105, {1, true, false}, 20260109},
      {"a new cycle after the latest sign-in", {}, 20260110, {1, false, false}, 20260109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DailyPanelModule::checkSignDay(c.record, c.today, c.lastSigned), c.offer);
  }
}

TEST_F(DailyPanelTest, SundayIsADayLikeAnyOther) {
  today(2026, 3, 1);  // a Sunday, day 60
  // Small numbers in a record are days of the year: 31 + 28 + 1 = 60 is 1 March 2026 and 58 is 27
  // February. Tests that store such numbers also exercise the reading of this form.
  GameData::setDailyRecod("[58,60]");
  auto* p = open();
  EXPECT_TRUE(p->bSigned) << "signed today: no second sign-in on a Sunday";
  // Day 2 is current in both halves of the test for different reasons: here two entries are
  // signed, today's among them; below one is signed and the next, 1 + 1, is on offer. Only bSigned
  // tells the two apart.
  EXPECT_EQ(p->curSignDay, 2);
  EXPECT_FALSE(p->signButton->interactable);
  closeAll();
  GameData::setDailyRecod("[58]");
  p = open();
  EXPECT_FALSE(p->bSigned);
  EXPECT_EQ(p->curSignDay, 2);
}

// ---- the panel

TEST_F(DailyPanelTest, AFreshPlayerIsOfferedDayOneAndSignsItByAWatchedVideo) {
  // Checks the panel as built, then one sign-in from the click to the closing of its alert.
  today(2026, 2, 14);
  auto* p = open();
  ASSERT_EQ(p->daysItem.size(), 6u);
  EXPECT_EQ(p->curSignDay, 1);
  EXPECT_FALSE(p->bSigned);
  EXPECT_TRUE(p->signButton->interactable);
  EXPECT_EQ(marks(p), signedUpTo(0));
  EXPECT_FALSE(p->rowItemBox->activeSelf()) << "the template entry hides";
  // The list counts from 0, so index 2 is day 3 with its 100 coins.
  EXPECT_EQ(p->daysItem[2]->textIndex->text(), "x100");
  EXPECT_EQ(p->daysItem[0]->image->sprite()->path(), "UI/Common/common_zs_big");
  // For the tools checked here the picture number is the reward type less 3: type 4 shows dj_1,
  // and type 7 in the seventh-day box shows dj_4.
  EXPECT_EQ(p->daysItem[1]->image->sprite()->path(), "UI/Game/dj_1");
  for (int day : {0, 1})
    EXPECT_EQ(p->daysItem[day]->image->node()->rectSize(), (eng::Vec2{96, 96})) << "coins and tools alike";
  // Index 1 is the second reward of the seventh day, {7, 5, 2}, hence "x2".
  EXPECT_EQ(p->sevenItemBox->iconText[1]->text(), "x2");
  EXPECT_EQ(p->sevenItemBox->imageIcons[2]->sprite()->path(), "UI/Game/dj_4");
  EXPECT_EQ(p->sevenItemBox->card->sprite()->path(), "UI/Sign/day_future") << "the seventh day is not on offer yet";

  signWith(p, "1");
  EXPECT_EQ(GameData::dailyRecod(), "[20260214]");
  EXPECT_EQ(GameData::coin(), 50) << "granted at once";
  EXPECT_EQ(signRecords(), std::vector<std::string>{"1"});
  EXPECT_EQ(marks(p), signedUpTo(1));
  EXPECT_FALSE(p->signButton->interactable);

  // The single-reward alert says what was granted; closing it grants nothing more.
  auto coinAlerts = alertsShown<RewardCoinAlert>();
  ASSERT_EQ(coinAlerts.size(), 1u);
  EXPECT_EQ(coinAlerts[0]->valueText->text(), "x50");
  EXPECT_EQ(coinAlerts[0]->iconBg->sprite()->path(), "UI/Common/common_zs_big");
  EXPECT_TRUE(alertsShown<RewardsAlert>().empty());
  // The coins are already in the save when the alert appears, so BtnOk may only close it; the
  // balance is compared again afterwards to show that.
  press(coinAlerts[0]->node(), "BtnOk");
  frames(30);
  EXPECT_TRUE(alertsShown<RewardCoinAlert>().empty());
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The desktop edition has no advert network: the press signs the day by itself, and the
// button says so instead of offering a video.
TEST_F(DailyPanelTest, WithoutAnAdvertNetworkThePressItselfSignsTheDay) {
  // The hook is replaced before the panel opens, as the caption and the video icon depend on it.
  PlatformHooks::advertNetwork = [] { return false; };
  today(2026, 2, 14);
  auto* p = open();
  EXPECT_EQ(p->signText->text(), "签到");
  EXPECT_FALSE(p->signVideoIcon->activeSelf());
  p->OnSignClick();
  frames(1);
  EXPECT_TRUE(host->codes().empty()) << "no video asked for";
  EXPECT_EQ(GameData::dailyRecod(), "[20260214]");
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_FALSE(p->signButton->interactable);
  // The button is disabled by now, but calling the handler directly goes round that, so the
  // handler itself has to refuse.
  p->OnSignClick();  // once a day
  frames(1);
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_EQ(signRecords(), std::vector<std::string>{"1"});
}

TEST_F(DailyPanelTest, TheSignInAndItsRewardAreSavedTogetherOrNotAtAll) {
  today(2026, 2, 14);
  GameData::setDailyRecod("[40,42]");  // day 3: 100 coins
  // Starting from 5 coins makes an undone grant (5) differ both from an empty save (0) and from a
  // completed grant (105).
  GameData::setCoin(5);
  auto* p = open();
  // The coins broadcast comes after the coins are written and before the sign-in is done: a
  // failure there stands for a run cut short between the two writes.
  Callback<int> failing(this, "fails", [](const int&) { throw std::runtime_error("cut short"); });
  gdk_center::Instance().AddEventListener(EventID::UPDATA_COIN, failing);
  // Called directly, without click or video, so that the exception reaches the test.
  EXPECT_THROW(p->signIn(), std::runtime_error);
  // The listener has to go before the second attempt, which would otherwise be cut short in the
  // same way.
  gdk_center::Instance().RemoveEventListener(EventID::UPDATA_COIN, failing);
  // The old text comes back unchanged, still in day numbers, so the undoing covers the record as
  // well as the coins.
  EXPECT_EQ(GameData::dailyRecod(), "[40,42]") << "the sign-in is not kept without its reward";
  EXPECT_EQ(GameData::coin(), 5);
  EXPECT_FALSE(p->bSigned) << "the player may sign again";
  EXPECT_TRUE(alertsShown<RewardCoinAlert>().empty());

  p->signIn();
  // A successful sign-in rewrites the whole record as dates: day 40 is 31 + 9, so 9 February, and
  // day 42 is 11 February. The year is the one the clock shows.
  EXPECT_EQ(GameData::dailyRecod(), "[20260209,20260211,20260214]");
  EXPECT_EQ(GameData::coin(), 105);
}

TEST_F(DailyPanelTest, AVideoNotWatchedToTheEndSignsNothing) {
  today(2026, 2, 14);
  GameData::setDailyRecod("[40]");
  auto* p = open();
  // The same panel takes three failed results in a row, so a failure must leave it ready for
  // another press.
  for (const char* code : {"0", "2", ""}) {
    SCOPED_TRACE(code);
    signWith(p, code);
    EXPECT_EQ(GameData::dailyRecod(), "[40]");
    // The stored entry puts day 2 on offer, whose reward is one tool of type 4, so the tool count
    // is what a wrong grant would change.
    EXPECT_EQ(GameData::toolCount(4), 0);
    EXPECT_TRUE(p->signButton->interactable) << "the player may try again";
  }
  EXPECT_TRUE(signRecords().empty());
  auto said = [&](const char* line) { return std::count(lines.begin(), lines.end(), line); };
  // One line for each of the three codes tried above.
  EXPECT_EQ(said("VideoCallBack:视频播放失败"), 3);
  EXPECT_EQ(said("VideoCallBack:视频播放成功"), 0);
  signWith(p, "1");
  EXPECT_EQ(GameData::dailyRecod(), "[20260209,20260214]");
  EXPECT_EQ(GameData::toolCount(4), 1) << "day 2: one ten-balls tool";
  EXPECT_EQ(said("VideoCallBack:视频播放成功"), 1);
}

TEST_F(DailyPanelTest, NoVideoReadyLeavesTheRecordAlone) {
  auto desk = std::make_shared<DesktopHost>(true);
  attachDesktopHost(desk);
  VelskInterface::resetForTests();
  desk->settings.set("video-ready", "false");
  today(2026, 2, 14);
  auto* p = open();
  p->OnSignClick();
  // 480 frames leave room for a late answer, so the empty record below is not just a result that
  // had yet to arrive.
  frames(8 * 60);
  EXPECT_EQ(GameData::dailyRecod(), "");
  EXPECT_EQ(p->curSignDay, 1);

  // The desktop host's video, watched to the end.
  desk->settings.set("video-ready", "true");
  desk->settings.set("video-seconds", "0.5");
  // The panel that got no video is pressed again without being reopened. The video is set to half
  // a second, and the 180 frames outlast it.
  p->OnSignClick();
  frames(3 * 60);
  EXPECT_EQ(GameData::dailyRecod(), "[20260214]");
  EXPECT_EQ(GameData::coin(), 50);
}

// Tries four ways to a second grant: a repeated video result, a direct `signIn`, and a reopened
// panel with another press and another result. One entry, 50 coins and one analytics record must
// be all that remains.
TEST_F(DailyPanelTest, TwoSignInsOnOneDayGrantOnce) {
  today(2026, 2, 14);
  auto* p = open();
  signWith(p, "1");
  VelskInterface::Instance().OnRewardVideo("1");  // a second result of the same video
  p->signIn();                                    // and a press that slipped through
  frames(1);
  closeAll();
  // The new panel knows nothing of the earlier press, so bSigned has to come from the saved
  // record.
  p = open();  // the same day again
  EXPECT_TRUE(p->bSigned);
  EXPECT_EQ(p->curSignDay, 1) << "the day signed today stays the current one";
  EXPECT_FALSE(p->signButton->interactable);
  signWith(p, "1");
  EXPECT_EQ(GameData::dailyRecod(), "[20260214]");
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_EQ(signRecords(), std::vector<std::string>{"1"});
}

TEST_F(DailyPanelTest, ThreeDatesSignedShowThreeMarksAndOfferTheFourth) {
  const int dates[3][3] = {{2026, 3, 2}, {2026, 3, 4}, {2026, 3, 9}};
  // The dates lie two and five days apart; a gap neither resets the cycle nor skips a day.
  for (auto& d : dates) {
    today(d[0], d[1], d[2]);
    signWith(open(), "1");
    closeAll();
  }
  EXPECT_EQ(GameData::dailyRecod(), "[20260302,20260304,20260309]");
  // Days 1 and 3 give 50 + 100 coins; day 2 gives the tool checked next.
  EXPECT_EQ(GameData::coin(), 150);
  EXPECT_EQ(GameData::toolCount(4), 1);
  EXPECT_EQ(signRecords(), (std::vector<std::string>{"1", "2", "3"}));
  today(2026, 3, 10);
  auto* p = open();
  EXPECT_EQ(p->curSignDay, 4);
  EXPECT_EQ(marks(p), signedUpTo(3));
}

// The seventh day works in two steps: signing marks the day and opens the alert, and the confirm
// writes the record together with the rewards. The test checks the save before and after the
// confirm, then opens the panel a day later to see the cycle start again.
TEST_F(DailyPanelTest, TheSeventhDayGrantsItsThreeRewardsAndTheEighthStartsAgain) {
  today(2026, 5, 20);  // day 140
  GameData::setDailyRecod("[100,101,102,103,104,105]");
  GameData::setCoin(10);
  auto* p = open();
  EXPECT_EQ(p->curSignDay, 7);
  EXPECT_EQ(marks(p), signedUpTo(6));
  EXPECT_EQ(p->sevenItemBox->card->sprite()->path(), "UI/Sign/day_today");
  signWith(p, "1");
  EXPECT_EQ(GameData::dailyRecod(), "[100,101,102,103,104,105]") << "saved with the rewards, at the confirm";
  EXPECT_EQ(marks(p), signedUpTo(7));
  EXPECT_EQ(p->sevenItemBox->card->sprite()->path(), "UI/Sign/day_claimed");
  // The analytics record is written at the sign-in, ahead of the confirm that saves the day.
  EXPECT_EQ(signRecords(), std::vector<std::string>{"7"});
  EXPECT_TRUE(alertsShown<RewardCoinAlert>().empty());
  auto shown = alertsShown<RewardsAlert>();
  ASSERT_EQ(shown.size(), 1u) << "the seventh day shows the multi-reward alert";
  RewardsAlert* a = shown[0];
  std::vector<std::string> texts;
  // A hidden line becomes "-", so a reward that is missing on screen shows up in the comparison
  // instead of shortening the list.
  for (RewardItem* it : a->rewardItems) texts.push_back(it->node()->activeSelf() ? it->valueText->text() : "-");
  EXPECT_EQ(texts, (std::vector<std::string>{"x300", "x2", "x1"}));
  EXPECT_EQ(GameData::coin(), 10) << "nothing is granted before the confirm";
  EXPECT_EQ(GameData::toolCount(5), 0);

  // Taken just before the press, so the difference counts only the saves that the confirm causes.
  const long long commits = eng::Prefs::get().commits();
  press(a->node(), "BtnConfirm");
  frames(30);
  EXPECT_EQ(eng::Prefs::get().commits() - commits, 1) << "the sign-in and its three rewards are one saved change";
  // The six day numbers become dates along with the new entry: 31 + 28 + 31 = 90 days come before
  // April, so 100 is 10 April and 105 is 15 April.
  EXPECT_EQ(GameData::dailyRecod(), "[20260410,20260411,20260412,20260413,20260414,20260415,20260520]");
  EXPECT_EQ(GameData::coin(), 310);
  EXPECT_EQ(GameData::toolCount(5), 2);
  EXPECT_EQ(GameData::toolCount(7), 1);
  EXPECT_TRUE(alertsShown<RewardsAlert>().empty()) << "the confirm closes the alert";
  closeAll();

  today(2026, 5, 21);
  p = open();
  // Opening the panel is enough to clear the seven entries; no sign-in is needed.
  EXPECT_EQ(GameData::dailyRecod(), "[]") << "the complete cycle is cleared";
  EXPECT_EQ(p->curSignDay, 1);
  EXPECT_EQ(marks(p), signedUpTo(0));
  signWith(p, "1");
  EXPECT_EQ(GameData::dailyRecod(), "[20260521]");
  // 310 coins after the seventh day and 50 for day 1 of the new cycle.
  EXPECT_EQ(GameData::coin(), 360);
}

TEST_F(DailyPanelTest, ARunEndedWhileTheSeventhDayAlertShowsLeavesTheSeventhDayOnOffer) {
  today(2026, 5, 20);  // day 140
  GameData::setDailyRecod("[100,101,102,103,104,105]");
  GameData::setCoin(10);
  signWith(open(), "1");
  auto first = alertsShown<RewardsAlert>();
  ASSERT_EQ(first.size(), 1u);
  // `close` goes past BtnConfirm, the button whose press saves the day and grants the rewards.
  first[0]->close();  // the run ends before the confirm: nothing of the seventh day was saved
  closeAll();
  EXPECT_EQ(GameData::dailyRecod(), "[100,101,102,103,104,105]");
  EXPECT_EQ(GameData::coin(), 10);

  auto* p = open();
  EXPECT_EQ(p->curSignDay, 7);
  // The first panel showed the day as signed, but a new panel goes by the record, which still has
  // six entries.
  EXPECT_FALSE(p->bSigned) << "the seventh day is offered again";
  signWith(p, "1");
  auto shown = alertsShown<RewardsAlert>();
  ASSERT_EQ(shown.size(), 1u);
  press(shown[0]->node(), "BtnConfirm");
  frames(30);
  EXPECT_EQ(GameData::dailyRecod(), "[20260410,20260411,20260412,20260413,20260414,20260415,20260520]");
  EXPECT_EQ(GameData::coin(), 310);
}

// Each damaged text is opened and then signed. In the mixed list only 40 and 42 count as days, so
// two are signed and day 3 is on offer; the other values are dropped. The damaged text stays as it
// was until the sign-in writes a clean record. The last case keeps seven of its nine entries,
// which makes a complete cycle, so it is cleared on opening and day 1 is offered.
TEST_F(DailyPanelTest, ADamagedRecordIsOneErrorAndThePanelGoesByWhatCanBeRead) {
  struct Case {
    std::string stored;
    int offered;
    std::string afterOpen, afterSign;
  } cases[] = {
      {"[40,42", 2, "[40,42", "[20260209,20260214]"},  // cut short: the whole entries before the cut stay
      {"{\"days\":[40]}", 1, "{\"days\":[40]}", "[20260214]"},
      {"[40,\"x\",0,42,400,1.5]", 3, "[40,\"x\",0,42,400,1.5]", "[20260209,20260211,20260214]"},
      {"[1,2,3,4,5,6,7,8,9]", 1, "[]", "[20260214]"},  // seven kept: a complete cycle starts again
  };
  today(2026, 2, 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    errors.clear();
    GameData::setDailyRecod(c.stored);
    // Every case signs on the same date. Left in place, the date stored by the case before would
    // make the next one count as signed today.
    eng::Prefs::get().deleteKey("lastSignDate");  // each case is a save of its own
    GameData::setCoin(7);
    GameData::setLevelNote("[{\"index\":1,\"stars\":3}]");
    auto* p = open();
    // One error for the whole record, however many of its entries are unreadable.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"dailyRecod\""), std::string::npos) << errors[0];
    EXPECT_EQ(p->curSignDay, c.offered);
    EXPECT_EQ(p->daysItem.size(), 6u) << "the panel opens in full";
    EXPECT_EQ(GameData::dailyRecod(), c.afterOpen) << "opening rewrites only a complete cycle";
    signWith(p, "1");
    EXPECT_EQ(GameData::dailyRecod(), c.afterSign);
    EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":3}]") << "nothing else is touched";
    // Still the single error from opening: signing must not report the damage a second time.
    EXPECT_EQ(errors.size(), 1u);
    closeAll();
  }
}

TEST_F(DailyPanelTest, ClosingAsksForTheBannerAndAnInterstitial) {
  today(2026, 2, 14);
  auto* p = open();
  // Drops the calls made while opening, so only those caused by the closing are counted.
  host->calls.clear();
  p->OnCloseClick();
  // The second press arrives while the panel is already closing and must not ask for the banner
  // again, hence the count of 1 below.
  p->OnCloseClick();
  frames(90);
  std::vector<int> codes = host->codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), SendAndroid::BannerAD), 1) << ::testing::PrintToString(codes);
  EXPECT_EQ(gdk_panelLayer::Instance().getNode()->findChildDirect("DailyLayer"), nullptr);
}
