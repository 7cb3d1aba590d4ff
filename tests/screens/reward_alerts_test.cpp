// The reward alerts and small panels: what the single- and multi-reward alerts show and grant,
// the game facade that opens them, the welcome-reward alert's amount rules, the achievements
// panel's rows and the help panel of another store channel.
#include "screens/reward_alerts.h"

#include <gtest/gtest.h>

#include "content.h"
#include "data/game_manager.h"
#include "engine/error.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_scene_manager.h"
#include "screens/game_scene_module.h"
#include "screens/screen_fixture.h"

namespace {

// Builds a child node with a T on it and wires the two fields that T must have, iconBg and
// valueText. The node belongs to root, so the returned pointer lasts as long as root keeps it.
template <class T>
T* tile(eng::Node& root, const std::string& name) {
  eng::Node* n = root.createChild(name);
  auto* t = n->addComponent<T>();
  t->iconBg = n->createChild("IconBg")->addComponent<eng::Image>(eng::Resources::trySprite("UI/Common/glow"));
  t->valueText = n->createChild("ValueText")->addComponent<eng::Text>();
  return t;
}

class RewardAlertsTest : public ScreenTest<GameSceneModule, AchievePanelModule> {
 protected:
  // Called by the tests that need these alerts and not from SetUp, because one test checks what
  // the facade does when the templates are not registered.
  void registerRewardAlerts() {
    auto& w = eng::World::get();
    w.registerTemplate(AlertID::REWARD_COIN_ALERT, [](eng::Node& root) {
      auto* a = root.addComponent<RewardCoinAlert>();
      eng::Node* icon = root.createChild("IconBg");
      // The icon gets a fixed place, so a picture that resized it to its own dimensions would be
      // noticed.
      icon->setSize({96, 96});
      a->iconBg = icon->addComponent<eng::Image>(eng::Resources::trySprite("UI/Common/glow"));
      a->valueText = root.createChild("ValueText")->addComponent<eng::Text>();
    });
    w.registerTemplate(AlertID::REWARD_S_ALERT, [](eng::Node& root) {
      auto* a = root.addComponent<RewardsAlert>();
      a->content = root.createChild("Content");
      // Three tiles are all the alert has, and this sets how many rewards it can show and grant.
      for (size_t i = 0; i < 3; ++i)
        a->rewardItems[i] = tile<RewardItem>(*a->content, "RewardItem" + std::to_string(i));
    });
  }
  // Returns the alerts of type T that are direct children of the alert layer, in child order. A
  // missing layer gives an empty list, and destroyed alerts that have not left the layer yet are
  // skipped.
  template <class T>
  std::vector<T*> alertsShown() {
    std::vector<T*> out;
    if (eng::Node* layer = gdk_alertLayer::Instance().getNode())
      for (auto& c : layer->children())
        if (!c->destroyed())
          if (auto* a = c->getComponent<T>()) out.push_back(a);
    return out;
  }
  // An image without a sprite gives an empty path, so a comparison fails instead of crashing.
  static std::string spriteOf(eng::Image* img) { return img->sprite() ? img->sprite()->path() : ""; }
  static bool shown(RewardItem* it) { return it->node()->activeSelf(); }
};

TEST_F(RewardAlertsTest, TheMultiRewardAlertShowsTwoRewardsAndGrantsCoinsAndTools) {
  registerRewardAlerts();
  GameData::setCoin(40);
  std::vector<int> coinBroadcasts;
  // The callback writes to a local vector by reference, so it is removed further down, before that
  // vector goes out of scope.
  Callback<int> onCoin(this, "coins", [&](const int& v) { coinBroadcasts.push_back(v); });
  gdk_center::Instance().AddEventListener(EventID::UPDATA_COIN, onCoin);

  // In each triple the middle number is the reward's id and the last its count: {1, 2, 100} is 100
  // coins and {1, 5, 2} is two of tool 5.
  GameManager::showRewardsAlert({{1, 2, 100}, {1, 5, 2}});
  frames(1);
  auto shownAlerts = alertsShown<RewardsAlert>();
  ASSERT_EQ(shownAlerts.size(), 1u);
  RewardsAlert* a = shownAlerts[0];
  EXPECT_TRUE(shown(a->rewardItems[0]));
  EXPECT_TRUE(shown(a->rewardItems[1]));
  EXPECT_FALSE(shown(a->rewardItems[2]));
  EXPECT_EQ(a->rewardItems[0]->valueText->text(), "x100");
  EXPECT_EQ(spriteOf(a->rewardItems[0]->iconBg), "UI/Common/common_zs_big");
  EXPECT_EQ(a->rewardItems[1]->valueText->text(), "x2");
  EXPECT_EQ(spriteOf(a->rewardItems[1]->iconBg), "UI/Game/dj_5");
  EXPECT_EQ(GameData::coin(), 40) << "nothing is granted before the confirm button";

  const long long commits = eng::Prefs::get().commits();
  // Confirming twice imitates a double tap. The second call must grant nothing: coins go from 40
  // to 140 and not to 240, with one commit and one broadcast.
  a->OnConfirmClick();
  a->OnConfirmClick();
  EXPECT_EQ(eng::Prefs::get().commits() - commits, 1) << "the rewards are one saved change";
  // The closing takes some frames, so the check that the alert is gone has to wait for it.
  frames(30);
  EXPECT_EQ(GameData::coin(), 140);
  EXPECT_EQ(coinBroadcasts, std::vector<int>{140});
  gdk_center::Instance().RemoveEventListener(EventID::UPDATA_COIN, onCoin);
  EXPECT_EQ(GameData::toolCount(5), 2);
  EXPECT_TRUE(alertsShown<RewardsAlert>().empty()) << "confirming closes the alert";
  EXPECT_TRUE(errors.empty());
}

TEST_F(RewardAlertsTest, OnlyTheFirstThreeRewardsAreShownAndGranted) {
  registerRewardAlerts();
  // The fourth reward, four of tool 7, has no tile. It must be missing from the granted tools as
  // well, so the player gets exactly what was shown.
  GameManager::showRewardsAlert({{1, 3, 1}, {2, 4, 2}, {3, 6, 3}, {4, 7, 4}});
  frames(1);
  RewardsAlert* a = alertsShown<RewardsAlert>().at(0);
  for (RewardItem* it : a->rewardItems) EXPECT_TRUE(shown(it));
  a->OnConfirmClick();
  EXPECT_EQ(GameData::toolsArray(), R"([{"ID":3,"num":1},{"ID":4,"num":2},{"ID":6,"num":3}])");
}

TEST_F(RewardAlertsTest, TheSingleRewardAlertShowsTheAmountAndGrantsNothing) {
  registerRewardAlerts();
  // The picture's number need not match the id: id 7 uses dj_4, while id 5 in the test above uses
  // dj_5.
  struct Case {
    int count, id;
    const char* text;
    const char* sprite;
  } cases[] = {
      {250, 2, "x250", "UI/Common/common_zs_big"},
      {3, 7, "x3", "UI/Game/dj_4"},
      {12, 9, "x12", "UI/Common/glow"},  // no icon for id 9: the template's own picture
      {5, 1, "x5", "UI/Common/glow"},    // nor for stars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    GameManager::showAddCoinAlert(c.count, c.id);
    frames(1);
    RewardCoinAlert* a = alertsShown<RewardCoinAlert>().at(0);
    EXPECT_EQ(a->valueText->text(), c.text);
    EXPECT_EQ(spriteOf(a->iconBg), c.sprite);
    // Coins, tools and the template's own picture alike fill the icon's place, whatever
    // their pictures' own sizes (48 to 128 pixels).
    EXPECT_EQ(a->iconBg->node()->rectSize(), (eng::Vec2{96, 96})) << "the icon's place";
    a->OnCloseClick();
    // The alert has to be off the layer before the next pass, because at(0) takes the first one
    // found.
    frames(30);
    EXPECT_TRUE(alertsShown<RewardCoinAlert>().empty());
  }
  // The same coins and tools that the multi-reward alert grants on confirm stay untouched here,
  // since this alert only displays an amount.
  EXPECT_EQ(GameData::coin(), 0);
  EXPECT_EQ(GameData::toolsArray(), "");
}

TEST_F(RewardAlertsTest, TheFacadeSaysWhenAnAlertIsNotBuiltAndResetsTheSignIns) {
  // registerRewardAlerts is left out on purpose, so both calls meet an unknown template and must
  // end in a log line, not an error.
  GameManager::showAddCoinAlert(100, 2);
  GameManager::showRewardsAlert({{1, 2, 100}});
  frames(1);
  std::vector<std::string> warned;
  for (auto& l : lines)
    if (l.find("is not in this build yet") != std::string::npos) warned.push_back(l);
  // The warnings are compared as a whole list, which fixes their order and allows one per call.
  EXPECT_EQ(warned,
            (std::vector<std::string>{"GameManager: " + AlertID::REWARD_COIN_ALERT + " is not in this build yet",
                                      "GameManager: " + AlertID::REWARD_S_ALERT + " is not in this build yet"}));
  EXPECT_TRUE(errors.empty());

  GameData::setDailyRecod("[12,13]");
  GameManager::OnResetSignDays();
  EXPECT_EQ(GameData::dailyRecod(), "");
  // After the reset the facade reports no sign-in days at all, where a list without entries would
  // still have a value.
  EXPECT_FALSE(GameManager::GetSignDays().has_value());
}

// ---- the welcome-reward alert

class WelcomeAlertTest : public RewardAlertsTest {
 protected:
  // The icon templates are bare nodes, because the tests tell icons apart by the node's name
  // alone. They are registered before fresh creates the first alert.
  void SetUp() override {
    RewardAlertsTest::SetUp();
    auto& w = eng::World::get();
    for (const std::string* p :
         {&ItemID::icon101Preafab, &ItemID::icon102Preafab, &ItemID::icon103Preafab, &ItemID::icon104Preafab})
      w.registerTemplate(*p, [](eng::Node&) {});
    fresh();
  }
  /// A new alert in the scene (the previous one goes).
  void fresh() {
    // The pointer is null on the first call from SetUp. Later calls destroy the old alert, and the
    // frame at the end of this method lets it go while the new one starts.
    if (a) a->node()->destroy();
    eng::Node* n = gdk_scene_manager::getScene()->createChild("WelcomeRewardAlert");
    a = n->addComponent<WelcomeRewardAlert>();
    a->iconBg = n->createChild("IconBg");
    a->iconBox = n->createChild("IconBox");
    a->coinMoveBoX = n->createChild("CoinMoveBox");
    // "x0" and the hidden buttons below are the untouched state. A test can tell from them whether
    // OnData changed anything.
    a->valueText = n->createChild("ValueText")->addComponent<eng::Text>("x0");
    a->moveBtn = n->createChild("MoveBtn");
    a->addBtn1 = n->createChild("AddBtn1");
    a->addBtn2 = n->createChild("AddBtn2");
    for (eng::Node* b : {a->moveBtn, a->addBtn1, a->addBtn2}) b->setActive(false);
    frames(1);
  }
  // Each name is followed by a space, which is why the expected strings end in one. An alert
  // without an icon gives "".
  std::string icons() {
    std::string out;
    for (auto& c : a->iconBox->children()) out += c->name() + " ";
    return out;
  }
  // The order is fixed as MoveBtn, AddBtn1, AddBtn2, whatever order they were switched on in.
  std::string buttons() {
    std::string out;
    for (eng::Node* b : {a->moveBtn, a->addBtn1, a->addBtn2})
      if (b->activeSelf()) out += b->name() + " ";
    return out;
  }
  WelcomeRewardAlert* a = nullptr;
};

TEST_F(WelcomeAlertTest, TheRecordChoosesTheIconTheAmountAndTheButtons) {
  // In these rows num 0 shows MoveBtn with AddBtn1, and 1 or 3 shows AddBtn2. Num 1 draws the
  // amount from the last config field, so "25,25" can give nothing but 25; the others take the
  // second field and do not read the range, so "oops" does no harm. Id 555 has no icon of its own
  // and falls back to icon101Preafab.
  struct Case {
    int num;
    WelcomeConfigItemModel config;
    const char* icon;
    const char* text;
    const char* buttons;
  } cases[] = {
      {1, {104, 1, "0.3", "25,25"}, "icon104Preafab ", "x25", "AddBtn2 "},
      {0, {102, 7, "", ""}, "icon102Preafab ", "x7", "MoveBtn AddBtn1 "},
      {0, {103, 2, "", "oops"}, "icon103Preafab ", "x2", "MoveBtn AddBtn1 "},
      {3, {555, 9, "", ""}, "icon101Preafab ", "x9", "AddBtn2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config.ID);
    fresh();
    a->OnData(c.num, c.config);
    EXPECT_EQ(icons(), c.icon);
    EXPECT_EQ(a->valueText->text(), c.text);
    EXPECT_EQ(buttons(), c.buttons);
    EXPECT_FALSE(a->coinMoveBoX->activeSelf());
  }
  // Each pass uses a new alert, so this is the config of the last row, stored unchanged even
  // though its icon was replaced.
  EXPECT_EQ(a->config.ID, 555);
}

TEST_F(WelcomeAlertTest, ARandomAmountStaysWithinItsBoundsAndAMalformedOneChangesNothing) {
  // The bounds come with the larger one first and a space after the comma. Both are accepted, and
  // the result may be any amount from 20 to 30 with both ends included.
  a->OnData(1, {104, 1, "", "30, 20"});
  EXPECT_GE(a->coinNum, 20);
  EXPECT_LE(a->coinNum, 30);
  EXPECT_EQ(a->valueText->text(), "x" + std::to_string(a->coinNum));

  for (const char* bad : {"25", "a,b", "1,2,3", "4,5x", ""}) {
    SCOPED_TRACE(bad);
    fresh();
    // The range has to be parsed before anything is touched. Otherwise the alert would be left
    // half filled, with an icon but no amount or buttons.
    EXPECT_THROW(a->OnData(1, {104, 1, "", bad}), eng::Error);
    EXPECT_EQ(icons(), "");
    EXPECT_EQ(a->valueText->text(), "x0");
    EXPECT_EQ(buttons(), "");
    // A successful OnData hides this box, so finding it still active shows that the call stopped
    // before that step.
    EXPECT_TRUE(a->coinMoveBoX->activeSelf());
  }
}

TEST_F(WelcomeAlertTest, TheGlowTurnsTheButtonsOnlyHideThemselvesAndTheCrossCloses) {
  GameData::setCoin(5);
  a->OnData(0, {101, 100, "", ""});
  frames(60);
  EXPECT_NEAR(a->iconBg->localRotation(), 50, 1.5) << "50 degrees in one second";
  a->OnBtnClick();
  EXPECT_EQ(buttons(), "");
  // Called after the buttons are already hidden. The coins must stay at 5 and the alert must stay
  // open after both handlers.
  a->OnMoreBtnClick();
  frames(10);
  EXPECT_EQ(GameData::coin(), 5) << "the alert grants nothing";
  EXPECT_TRUE(a->node()->activeSelf()) << "the buttons leave the alert open";

  // The shipped alert, shown as the game shows it: its close cross takes it off the layer.
  content::registerAlerts();
  eng::Node* shown = gdk_game_manager::showAlert(AlertID::WELCOME_REWARD_ALERT);
  frames(1);
  ASSERT_NE(shown->findChildDirect("BtnClose"), nullptr);
  // A weak reference is taken because the raw pointer must not be used once the alert is
  // destroyed; lock then returns null.
  eng::NodeRef ref = shown->weak();
  shown->findChildDirect("BtnClose")->getComponent<eng::Button>()->click();
  frames(20);
  EXPECT_EQ(eng::lock(ref), nullptr) << "closed and gone";
}

// ---- the achievements panel and the help panel

// The game's own achievements panel: one row per kind of goal in the table, each offering its
// next goal with the player's progress; a reached goal is claimed once for its reward and the
// row moves on to the next goal, and a kind whose goals are all claimed says so.
TEST_F(RewardAlertsTest, TheAchievementsPanelOffersEachKindsNextGoalAndItsRewardOnce) {
  content::registerAlerts();
  // Each row holds an id, the kind, the goal, the reward's id and its count: 15 stars pay 50
  // coins. Two kinds in three rows should give two panel rows.
  GameData::economy.achievements = {{1, "stars", 15, 2, 50}, {2, "stars", 60, 2, 150}, {3, "tools", 5, 5, 1}};
  GameData::setStars(20);
  eng::Node* n = gdk_game_manager::showPanel(PanelID::ACHIEVE);
  frames(1);
  auto* p = n->getComponent<AchievePanel>();
  std::vector<AchieveItem*> rows;
  for (auto& c : p->scrollContent->children())
    if (!c->destroyed())
      if (auto* item = c->getComponent<AchieveItem>()) rows.push_back(item);
  ASSERT_EQ(rows.size(), 2u) << "one row per kind";
  EXPECT_FALSE(p->rowItemBox->activeSelf());
  AchieveItem* stars = rows[0];
  AchieveItem* tools = rows[1];
  EXPECT_EQ(stars->nameText->text(), "摘星");
  EXPECT_EQ(stars->goalText->text(), "累计获得 15 颗星");
  // The player has 20 stars, but the progress shown stops at the goal. After the claim the same 20
  // stars count towards the next goal as 20/60.
  EXPECT_EQ(stars->progressText->text(), "15/15");
  EXPECT_EQ(stars->rewardText->text(), "x50");
  EXPECT_TRUE(stars->claimBtn->interactable);
  EXPECT_EQ(tools->goalText->text(), "使用 5 次道具");
  EXPECT_EQ(tools->progressText->text(), "0/5");
  EXPECT_FALSE(tools->claimBtn->interactable) << "not reached";
  for (auto* row : rows)
    for (auto* img : row->images) EXPECT_NE(img->sprite()->path(), "UI/Common/star_full_s") << "nothing claimed";

  stars->claimBtn->click();
  frames(1);
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_EQ(stars->goalText->text(), "累计获得 60 颗星") << "the next goal of the kind";
  EXPECT_EQ(stars->progressText->text(), "20/60");
  EXPECT_FALSE(stars->claimBtn->interactable);
  EXPECT_EQ(stars->images[0]->sprite()->path(), "UI/Common/star_full_s");
  // A row has room for more goal pictures than this kind needs, so the spare one is hidden.
  EXPECT_FALSE(stars->images[2]->node()->activeSelf()) << "the kind has two goals";
  // Calling the handler directly bypasses the disabled button, so the handler itself has to check
  // that the goal is reached.
  stars->OnClaimClick();  // not reached: nothing
  EXPECT_EQ(GameData::coin(), 50);

  GameData::setStars(60);
  // The test refreshes the row through OnData after changing the stars, so that it offers the goal
  // that has now been reached.
  stars->OnData("stars");
  stars->claimBtn->click();
  frames(1);
  // The second claim adds 150 to the 50 from the first. With both goals claimed, the row has
  // nothing left to offer and its button stays disabled.
  EXPECT_EQ(GameData::coin(), 200);
  EXPECT_EQ(stars->goalText->text(), "全部完成!");
  EXPECT_FALSE(stars->claimBtn->interactable);
  EXPECT_EQ(stars->claimText->text(), "已领取");
  p->OnCloseClick();
  frames(30);
}

TEST_F(RewardAlertsTest, TheHelpPanelHidesItselfOutsideItsStoreChannel) {
  // A precondition: the rest holds only in a build whose channel does not show help, so the test
  // stops here in other builds.
  ASSERT_FALSE(HelperPanel::channelShowsHelp());
  eng::Node* n = gdk_scene_manager::getScene()->createChild("HelperPanel");
  n->addComponent<HelperPanel>();
  // The panel is given one frame to start before its hidden state is checked.
  frames(1);
  EXPECT_FALSE(n->activeSelf());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
