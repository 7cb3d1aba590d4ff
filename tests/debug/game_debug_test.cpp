// The developer panel on a headless lobby: its entry button, its rows in order, and what the
// progress, advert, preview and speed entries do.
#include "debug/game_debug.h"

#include <gtest/gtest.h>

#include "content.h"
#include "data/game_data.h"
#include "debug/gdk_debug_console.h"
#include "debug_templates.h"
#include "engine/clock.h"
#include "engine/tween.h"
#include "engine/ui/selectable.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_layers.h"
#include "framework/gdk_scene_manager.h"
#include "framework/text_table.h"
#include "gameplay/balls.h"
#include "gameplay/gp_events.h"
#include "guide_templates.h"
#include "platform/platform_fixture.h"
#include "screens/game_scene.h"
#include "screens/reward_alerts.h"
#include "screens/start_scene.h"
#include "tutorials/guide_base.h"
#include "tutorials/guides.h"

using eng::Node;

namespace {

// Drives the developer panel the way a player of the debug build would: a headless scene is
// loaded, the panel opens on the debug layer, entries are pressed by label, and frames are stepped
// until the effect shows in GameData, in the log or on another layer. This list is the expected
// row order, and positions matter: index 4 is 加金币 and index 27 is 新手引导1, which the English test
// reads by number. It is compared with the row texts in Chinese and with the row names in English,
// so a new entry has to be added here at its own place.
const std::vector<std::string> kLabels = {"重置",         "下一关",       "上一关",
                                          "全通关",       "加金币",       "加积分",
                                          "ad_banner",    "ad_插屏",      "ad_全屏",
                                          "ad_激励",      "ad_原生",      "ad_原生Icon",
                                          "ad_原生json",  "ad_插屏2",     "ad_聚合",
                                          "动画",         "关广告",       "开广告",
                                          "奖励",         "加技能卡",     "禁用btn",
                                          "启用btn",      "LOG",          "Shape",
                                          "Shape2",       "显示每日奖励", "显示每日奖励alert",
                                          "新手引导1",    "新手引导2",    "新手引导3",
                                          "新手引导4",    "新手引导5",    "新手引导6",
                                          "新手引导7",    "加载释义",     "能否播放广告",
                                          "关卡过关信息", "修改速度"};

// Looks at direct children alone and skips those without a Text of their own. The result keeps
// child order, so back() is the text of the last such child.
std::vector<std::string> texts(Node* layer) {
  std::vector<std::string> out;
  for (auto& c : layer->children())
    if (auto* t = c->getComponent<eng::Text>()) out.push_back(t->text());
  return out;
}

// Gives each test a small world: two scenes that carry just their screen component and a canvas,
// the debug templates, and a table of four modules. Tests that need guides or alerts register
// those themselves.
class GameDebugTest : public PlatformTest {
 protected:
  // The base fixture goes first; the module table, scenes and templates are all in place before
  // startUp(), so the world starts with them known.
  void SetUp() override {
    PlatformTest::SetUp();
    using M = gdk_module_manger;
    // The two guide modules are left out on purpose of this table: with it the guide entries
    // answer with a "not built yet" line, while the guide test swaps in a table that has them.
    M::setModuleTable({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<BallBoxModule>(),
                       M::factory<GameDebugModule>()});
    eng::Tween::install();
    gdk_game_manager::isDebug = true;  // the debug text shows
    auto& w = eng::World::get();
    // Root holds the screen component and Canvas has the 720 x 1280 design size, from which the
    // expected position of the debug button is worked out.
    w.registerScene(SceneID::START, [](Node& root) {
      root.createChild("Root")->addComponent<StartScene>();
      root.createChild("Canvas")->setSize({720, 1280});
    });
    w.registerScene(SceneID::PLAY, [](Node& root) {
      root.createChild("Root")->addComponent<GameScene>();
      root.createChild("Canvas")->setSize({720, 1280});
    });
    // A message here is a bare Bg/Text pair. The clock test finds the refused-date message through
    // exactly that path, so the two must change together.
    w.registerTemplate(MessageID::TextMessage,
                       [](Node& root) { root.createChild("Bg")->createChild("Text")->addComponent<eng::Text>(); });
    registerDebugTemplates();
    w.startUp();
  }
  // isDebug is static and would otherwise stay on for the tests that run after this one.
  void TearDown() override {
    gdk_game_manager::isDebug = false;
    PlatformTest::TearDown();
  }
  // Two frames pass after the load so that the scene is up before a test looks for nodes in it.
  void lobby() {
    gdk_scene_manager::loadScene(SceneID::START);
    frames(2);
  }
  // Opens the panel directly, without the button. The returned pointer is good only while the
  // panel stands; after an entry that closes it, a test has to call showDebug again.
  GameDebug* open() {
    lobby();
    Node* n = gdk_game_manager::showDebug(DebugID::GAME_DEBUG);
    frames(1);
    return n->getComponent<GameDebug>();
  }
  Node* debugLayer() { return gdk_debugLayer::Instance().getNode(); }
  // The floating texts live on the log layer, not on the debug layer that holds the panel, so they
  // can still be read after the panel has closed.
  std::vector<std::string> debugTexts() { return texts(gdk_logLayer::Instance().getNode()); }
  // Matches a whole text, not a part of one.
  bool said(const std::string& t) {
    auto d = debugTexts();
    return std::find(d.begin(), d.end(), t) != d.end();
  }
  bool logged(const std::string& t) { return std::find(lines.begin(), lines.end(), t) != lines.end(); }
};

}  // namespace

// Runs both scenes with the setting off and then on, four loads in all, so that a button left over
// from the scene before would be noticed too.
TEST_F(GameDebugTest, BothScenesCarryTheButtonOnlyWhenTheConfigurationAsksForIt) {
  // An empty template is enough, as nothing of that panel is looked at here.
  eng::World::get().registerTemplate(PanelID::YULAN, [](Node&) {});
  for (bool on : {false, true})
    for (const std::string* scene : {&SceneID::START, &SceneID::PLAY}) {
      // Set before the load, so the scene is built under the setting being tested.
      GameData::gameConfig.isDebug = on;
      gdk_scene_manager::loadScene(*scene);
      frames(2);
      Node* btn = eng::World::get().find("BtnDebug");
      EXPECT_EQ(btn != nullptr, on) << *scene << " isDebug " << on;
      // EXPECT does not stop the test, and with the setting off there is no button to read, so the
      // position checks are skipped.
      if (!btn) continue;
      // Half the 720 x 1280 scene less the button's 80 x 80: 280 is not past 360, so it stays.
      EXPECT_FLOAT_EQ(btn->worldPosition().x, 280) << *scene;
      EXPECT_FLOAT_EQ(btn->worldPosition().y, 560) << *scene;
      EXPECT_EQ(btn->findChildDirect("Text")->getComponent<eng::Text>()->text(), "DEBUG");
    }
}

// Opens the panel through the button's own click event, where the other tests use open(), so the
// wiring from button to panel is covered here.
TEST_F(GameDebugTest, TheButtonOpensThePanelWithOneRowPerEntryInTableOrder) {
  lobby();
  Node* btn = eng::World::get().find("BtnDebug");
  ASSERT_NE(btn, nullptr);  // isDebug is true when the configuration does not say
  btn->getComponent<eng::Button>()->onClick.invoke("test");
  frames(1);
  ASSERT_EQ(debugLayer()->childCount(), 1u);
  auto* panel = debugLayer()->children()[0]->getComponent<GameDebug>();
  ASSERT_NE(panel, nullptr);
  std::vector<std::string> rows;
  // Each row is a node whose textStr child carries both the label and the button; the texts are
  // gathered in child order for the comparison with kLabels.
  for (auto& row : panel->boxContent->children()) {
    Node* t = row->findChildDirect("textStr");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getComponent<eng::Text>()->style().fontSize, 22);
    EXPECT_NE(t->getComponent<eng::Button>(), nullptr);
    rows.push_back(t->getComponent<eng::Text>()->text());
  }
  EXPECT_EQ(rows, kLabels);
  // The info area is empty until an entry puts something there.
  EXPECT_EQ(panel->infoContent->childCount(), 0u);
  // Every row sits inside the box, none on another.
  auto first = panel->boxContent->children()[0]->localPosition();
  // The fifth row has the first one's x and lies one cell lower, which makes four columns. Since y
  // grows upwards, first.y - fifth.y is positive.
  auto fifth = panel->boxContent->children()[4]->localPosition();
  EXPECT_FLOAT_EQ(fifth.x, first.x);
  EXPECT_FLOAT_EQ(first.y - fifth.y, GameDebug::kCellH);
  EXPECT_TRUE(errors.empty());
}

// From 1 a step back still reaches 0 and reports the level; from 0 the index stays and a different
// text says that this is the first level.
TEST_F(GameDebugTest, NextAndPreviousLevelStopAtZero) {
  struct Case {
    int index;
    const char* entry;
    int after;
    const char* text;
  };
  const Case cases[] = {{5, "下一关", 6, "当前关卡6"},
                        {5, "上一关", 4, "当前关卡4"},
                        {1, "上一关", 0, "当前关卡0"},
                        {0, "上一关", 0, "第一关了"}};
  auto* p = open();
  for (const auto& c : cases) {
    // The index is set anew for each case, so no case depends on the result of the one before.
    GameData::setIndex(c.index);
    ASSERT_TRUE(p->press(c.entry));
    EXPECT_EQ(GameData::index(), c.after) << c.entry << " at " << c.index;
    // The texts pile up over the loop, so the last one belongs to the entry just pressed.
    EXPECT_EQ(debugTexts().back(), c.text) << c.entry << " at " << c.index;
  }
  // Finishing all levels from index 0, where the last case ended, lands on 150.
  p->press("全通关");
  EXPECT_EQ(GameData::index(), 150);
}

TEST_F(GameDebugTest, ResetClearsExactlyTheProgressValuesAndGoesToTheLobby) {
  auto* p = open();
  // Each value gets something other than what the reset gives, so a value the reset forgot would
  // show up below.
  GameData::setIndex(40);
  GameData::setSelectIndex(30);
  GameData::setCoin(900);
  GameData::setStars(70);
  GameData::setLevelNote(R"([{"index":1,"stars":3}])");
  GameData::setDailyRecod("[1,2]");
  GameData::setPifuballs("[0,2]");
  GameData::setDayLookAd(3);
  GameData::setCloseAD(true);
  GameData::setUseBallIndex(2);
  GameData::setToolsArray(R"([{"ID":3,"num":4}])");
  GameData::setCurLight(5);
  p->press("重置");
  // The two level indices return to 1 and not to 0; counts return to 0 and the stored lists to
  // empty text.
  EXPECT_EQ(GameData::index(), 1);
  EXPECT_EQ(GameData::selectIndex(), 1);
  EXPECT_EQ(GameData::coin(), 0);
  EXPECT_EQ(GameData::stars(), 0);
  EXPECT_EQ(GameData::levelNote(), "");
  EXPECT_EQ(GameData::dailyRecod(), "");
  EXPECT_EQ(GameData::pifuballs(), "");
  EXPECT_EQ(GameData::dayLookAd(), 0);
  EXPECT_FALSE(GameData::closeAD());
  // Not among the reset values: the skin in use, the tools in stock, the light count.
  EXPECT_EQ(GameData::useBallIndex(), 2);
  EXPECT_EQ(GameData::toolsArray(), R"([{"ID":3,"num":4}])");
  EXPECT_EQ(GameData::curLight(), 5);
  EXPECT_EQ(debugTexts().back(), "重置");
  // The scene is looked at after two frames, to give the load time to finish.
  frames(2);
  EXPECT_EQ(eng::World::get().currentSceneName(), SceneID::START);
}

// Listeners must receive the new total and not the amount added: 25 coins plus 1000 arrive as
// 1025.
TEST_F(GameDebugTest, CoinAndStarGrantsBroadcastTheNewTotals) {
  std::vector<int> coins, stars;
  // Declared after the vectors its callbacks write to, so it is destroyed before them.
  gp::Listeners subs;
  subs.on<int>(EventID::UPDATA_COIN, [&](int v) { coins.push_back(v); });
  subs.on<int>(EventID::UPDATA_STAR, [&](int v) { stars.push_back(v); });
  auto* p = open();
  GameData::setCoin(25);
  p->press("加金币");
  p->press("加积分");
  EXPECT_EQ(GameData::coin(), 1025);
  EXPECT_EQ(GameData::stars(), 1000);
  // One entry in the list also shows that the plain setCoin(25) above sends no event; the
  // broadcast comes from the panel entry.
  EXPECT_EQ(coins, std::vector<int>{1025});
  EXPECT_EQ(stars, std::vector<int>{1000});
  EXPECT_EQ(debugTexts(), (std::vector<std::string>{"金币+1000", "积分+1000"}));
}

TEST_F(GameDebugTest, AnAdvertEntryClosesAndWithoutAProviderEndsInTheErrorAfterSixSecondsGrantingNothing) {
  auto* p = open();
  GameData::setCoin(10);
  p->press("ad_激励");
  frames(20);
  EXPECT_EQ(debugLayer()->childCount(), 0u);  // the panel closed
  // Six framework seconds are 300 passes of 0.02 s.
  frames(250);
  // 20 + 250 = 270 passes since the press, 30 short of the limit, so the error must not be there
  // yet.
  EXPECT_FALSE(said("广告遇到其它类型错误失败"));
  // Brings the count to 330, past the 300 at which the request gives up.
  frames(60);
  EXPECT_TRUE(said("广告遇到其它类型错误失败"));
  // The completion text and the coin balance are both checked, since a failed advert must neither
  // report success nor pay.
  EXPECT_FALSE(said("视频完成"));
  EXPECT_EQ(GameData::coin(), 10);
}

// An entry whose screen is absent from the module table or the templates must still answer: one
// plain log line naming the prefab, and the panel closes.
TEST_F(GameDebugTest, EntriesOfScreensNotInThisBuildLogOneLineAndClose) {
  struct Case {
    const char* entry;
    const char* line;
  };
  const Case cases[] = {
      {"新手引导1", "GameDebug: the guide 新手引导1 (Prefabs/Guides/SelectGuide) is not built yet"},
      {"新手引导7", "GameDebug: the guide 新手引导7 (Prefabs/Guides/GuideAlert) is not built yet"},
      {"奖励", "GameDebug: the coin reward alert (Prefabs/Alerts/RewardCoinAlert) is not built yet"},
      {"显示每日奖励alert", "GameDebug: the welcome reward alert (Prefabs/Alerts/WelcomeRewardAlert) is not built yet"},
  };
  lobby();
  for (const auto& c : cases) {
    // Each of these entries closes the panel, so every case opens a fresh one.
    auto* p = gdk_game_manager::showDebug(DebugID::GAME_DEBUG)->getComponent<GameDebug>();
    frames(1);
    // Cleared right before the press, so the count of 1 below concerns this entry alone.
    lines.clear();
    p->press(c.entry);
    frames(20);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1) << c.entry;
    EXPECT_EQ(debugLayer()->childCount(), 0u) << c.entry;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GameDebugTest, AdvertSwitchesAndButtonSwitches) {
  std::vector<bool> enabled;
  gp::Listeners subs;
  subs.on<bool>(gdk_center_facade::GDK_BUTTON_ENABLED, [&](bool on) { enabled.push_back(on); });
  auto* p = open();
  p->press("关广告");
  EXPECT_TRUE(GameData::closeAD());
  frames(20);
  // The panel is fetched again after the twenty frames, so the later presses do not rely on the
  // first panel still standing.
  p = gdk_game_manager::showDebug(DebugID::GAME_DEBUG)->getComponent<GameDebug>();
  frames(1);
  p->press("开广告");
  EXPECT_FALSE(GameData::closeAD());
  p->press("禁用btn");
  p->press("启用btn");
  // The order counts: disabling sends false first, then enabling sends true.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

// Without a console the entry explains itself in the log; with one, each press flips its visible
// flag, which starts as false.
TEST_F(GameDebugTest, LogTogglesTheConsoleWhenThereIsOne) {
  auto* p = open();
  lines.clear();
  p->press("LOG");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "GameDebug: no console in this run (start with --debug)"), 1);
  auto* console = scene().createChild("Console")->addComponent<gdk_debugConsole>();
  // The new console needs a frame to become active before the entry can find it.
  frames(1);
  p->press("LOG");
  EXPECT_TRUE(console->visible);
  p->press("LOG");
  EXPECT_FALSE(console->visible);
}

TEST_F(GameDebugTest, TheSpeedEntryCountsAndOpensThePanelThatEditsBothSpeeds) {
  auto* p = open();
  auto* balls = GDK::ModuleManger.Module<BallBoxModule>();
  p->press("修改速度");
  // Pressing the entry raises testMode from 0 to 1 besides opening the speed panel.
  EXPECT_EQ(balls->testMode, 1);
  frames(20);
  GameDebugSpeedPanel* speed = nullptr;
  // The speed panel stands on the panel layer, not on the debug layer, and is recognised by its
  // component.
  for (auto& c : gdk_panelLayer::Instance().getNode()->children())
    if (auto* s = c->getComponent<GameDebugSpeedPanel>()) speed = s;
  ASSERT_NE(speed, nullptr);
  Node* panelNode = speed->node();
  EXPECT_EQ(speed->speedText->text(), "发射速度 1200");
  EXPECT_EQ(speed->backText->text(), "回收速度 700");
  panelNode->findChildDirect("SpeedPlus")->getComponent<eng::Button>()->onClick.invoke("test");
  // Ten clicks drive the return speed from 700 down to the floor, where it stays: kMin, shown as
  // 100. The single plus click before took the firing speed from 1200 to 1300.
  for (int i = 0; i < 10; ++i)
    panelNode->findChildDirect("BackSpeedMinus")->getComponent<eng::Button>()->onClick.invoke("test");
  EXPECT_EQ(balls->getBallSpeed(), 1300);
  EXPECT_EQ(balls->getBallBackSpeed(), GameDebugSpeedPanel::kMin);  // never down to a standstill
  EXPECT_EQ(speed->backText->text(), "回收速度 100");
}

TEST_F(GameDebugTest, TheEasingDemoShowsEveryEaseInTurnThenGoes) {
  auto* p = open();
  p->press("动画");
  frames(1);
  Node* demo = eng::World::get().find("EaseDemo");
  ASSERT_NE(demo, nullptr);
  auto* label = demo->findChildDirect("Text")->getComponent<eng::Text>();
  std::vector<std::string> names;
  // 60 * 85 = 5100 frames is just a ceiling against a demo that never ends. The find() in the
  // condition runs before each pass, so label is not read once the demo node is gone.
  for (int i = 0; i < 60 * 85 && eng::World::get().find("EaseDemo"); ++i) {
    // A name is noted when it differs from the last one noted, and blank text is passed over, so
    // an ease shown over many frames counts once. That makes the list comparable with
    // kAllEaseKinds.
    if (names.empty() || names.back() != label->text())
      if (!label->text().empty()) names.push_back(label->text());
    frames(1);
  }
  EXPECT_EQ(eng::World::get().find("EaseDemo"), nullptr);
  ASSERT_EQ(names.size(), eng::kAllEaseKinds.size());
  EXPECT_EQ(names.front(), eng::easeName(eng::kAllEaseKinds.front()));
  EXPECT_EQ(names.back(), eng::easeName(eng::kAllEaseKinds.back()));
}

TEST_F(GameDebugTest, GuideEntriesOpenTheirGuideOnTheGuideLayer) {
  // Templates and modules are both needed before a guide entry opens something; the table from
  // SetUp has no guide modules, so it is replaced here.
  registerGuideTemplates();
  using M = gdk_module_manger;
  M::resetForTests({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<BallBoxModule>(),
                    M::factory<GameDebugModule>(), M::factory<SelectGuideModule>(), M::factory<GameGuideModule>()});
  const std::pair<const char*, const std::string*> entries[] = {
      {"新手引导1", &GuideID::SELECT},    {"新手引导2", &GuideID::SHUFFLE},   {"新手引导3", &GuideID::COIN_BONUS},
      {"新手引导4", &GuideID::ADD_BONUS}, {"新手引导5", &GuideID::SKILL_TWO}, {"新手引导6", &GuideID::SKILL_THREE},
      {"新手引导7", &GuideID::ALERT}};
  lobby();
  for (const auto& [entry, path] : entries) {
    auto* p = gdk_game_manager::showDebug(DebugID::GAME_DEBUG)->getComponent<GameDebug>();
    frames(1);
    p->press(entry);
    frames(20);
    Node* guides = gdk_guideLayer::Instance().getNode();
    ASSERT_EQ(guides->childCount(), 1u) << entry;
    // gdk_viewPath on the opened node holds the path it was made from, which tells the seven
    // guides apart.
    auto* from = guides->children()[0]->getComponent<gdk_viewPath>();
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->path, *path) << entry;
    EXPECT_EQ(debugLayer()->childCount(), 0u) << entry;
    // The guide is removed by hand and a frame is run, so the next entry finds the layer empty and
    // its child count of 1 is its own.
    guides->children()[0]->destroy();
    frames(1);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GameDebugTest, TheClockRowPinsADateStepsADayOnAndGoesBackToTheRealClock) {
  auto* p = open();
  // ASSERT_NE leaves just this lambda, not the test, when a button is missing; the failure is
  // still recorded.
  auto pressRow = [&](const char* name) {
    Node* b = p->node()->findPath(std::string("ClockRow/") + name);
    ASSERT_NE(b, nullptr) << name;
    b->getComponent<eng::Button>()->click();
  };
  // Taken before a date is pinned, so it can serve at the end to show that the real clock is back.
  const std::string realToday = eng::Clock::format(eng::Clock::today());
  EXPECT_EQ(p->clockText->text(), "今天 " + realToday + " (系统)");
  EXPECT_EQ(p->clockField->text(), realToday);

  p->clockField->setText("2026-12-31");
  pressRow("BtnClockSet");
  EXPECT_EQ(eng::Clock::today(), (eng::Date{2026, 12, 31}));
  EXPECT_EQ(p->clockText->text(), "今天 2026-12-31 (固定)");

  pressRow("BtnClockNext");  // across the year's end
  EXPECT_EQ(eng::Clock::today(), (eng::Date{2027, 1, 1}));
  EXPECT_EQ(p->clockText->text(), "今天 2027-01-01 (固定)");
  EXPECT_EQ(p->clockField->text(), "2027-01-01");

  // A leap day in a year without one, a date with too few digits, nothing at all, and a thirteenth
  // month.
  struct Bad {
    const char* text;
  } bad[] = {{"2027-02-29"}, {"27-1-2"}, {""}, {"2027-13-01"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    p->clockField->setText(b.text);
    pressRow("BtnClockSet");
    EXPECT_EQ(eng::Clock::today(), (eng::Date{2027, 1, 1})) << "a bad date changes nothing";
    // A refused entry is also replaced in the field by the date in force, so field and clock never
    // disagree.
    EXPECT_EQ(p->clockField->text(), "2027-01-01");
  }
  std::vector<std::string> told;
  for (auto& c : gdk_messageLayer::Instance().getNode()->children())
    if (Node* t = c->findPath("Bg/Text")) told.push_back(t->getComponent<eng::Text>()->text());
  // One refused date is enough to look for, as the message repeats the text that was typed.
  EXPECT_NE(std::find(told.begin(), told.end(), "日期无效: 2027-02-29"), told.end()) << ::testing::PrintToString(told);

  pressRow("BtnClockSystem");
  EXPECT_FALSE(eng::Clock::pinned());
  EXPECT_EQ(p->clockText->text(), "今天 " + realToday + " (系统)");
  EXPECT_TRUE(errors.empty());
}

// The two alert previews as the game's own alerts show them: the coin reward for a random
// 100-999 coins (granted by nobody), and the welcome reward filled with the record of ID 104
// (its coin-pile icon, 25 coins), each closed by its own button.
TEST_F(GameDebugTest, TheAlertPreviewsShowTheirIconAndAmountAndClose) {
  content::registerAlerts();
  lobby();
  Node* alerts = gdk_alertLayer::Instance().getNode();
  // Counts the live alerts of both kinds. A destroyed node can still be listed among the children
  // for a while, so it is left out.
  auto shown = [&] {
    size_t n = 0;
    for (auto& c : alerts->children())
      n += !c->destroyed() && (c->getComponent<RewardCoinAlert>() || c->getComponent<WelcomeRewardAlert>());
    return n;
  };
  // Presses an entry on a fresh panel and returns the first live alert. When none came up it
  // records a failure with the log and returns null, so callers check for null before use.
  auto openPreview = [&](const char* entry) -> Node* {
    auto* p = gdk_game_manager::showDebug(DebugID::GAME_DEBUG)->getComponent<GameDebug>();
    frames(1);
    p->press(entry);
    frames(20);
    for (auto& c : alerts->children())
      if (!c->destroyed() && (c->getComponent<RewardCoinAlert>() || c->getComponent<WelcomeRewardAlert>()))
        return c.get();
    ADD_FAILURE() << entry << ": no alert; " << ::testing::PrintToString(lines) << ::testing::PrintToString(errors);
    return nullptr;
  };
  GameData::setCoin(7);
  std::set<int> amounts;
  // There are 900 amounts from 100 to 999, so twelve equal ones in a row from a random draw are as
  // good as impossible.
  for (int i = 0; i < 12; ++i) {
    Node* n = openPreview("奖励");
    ASSERT_NE(n, nullptr);
    auto* a = n->getComponent<RewardCoinAlert>();
    ASSERT_NE(a, nullptr);
    const std::string text = a->valueText->text();
    // The amount is written as "x" and the number, so the prefix is checked before stoi reads the
    // rest.
    ASSERT_EQ(text.substr(0, 1), "x") << text;
    const int amount = std::stoi(text.substr(1));
    EXPECT_GE(amount, 100);
    EXPECT_LE(amount, 999);
    amounts.insert(amount);
    EXPECT_EQ(a->iconBg->sprite()->path(), "UI/Common/common_zs_big") << "the coin's icon";
    n->findChildDirect("BtnOk")->getComponent<eng::Button>()->click();
    frames(20);
    // Also a condition for the next round: with an old alert still open, openPreview would return
    // that one.
    EXPECT_EQ(shown(), 0u) << "closed";
  }
  EXPECT_GT(amounts.size(), 1u) << "a random amount, not one figure";
  EXPECT_EQ(GameData::coin(), 7) << "a preview grants nothing";

  Node* n = openPreview("显示每日奖励alert");
  ASSERT_NE(n, nullptr);
  auto* w = n->getComponent<WelcomeRewardAlert>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->valueText->text(), "x25");
  EXPECT_EQ(w->config.ID, 104);
  ASSERT_EQ(w->iconBox->childCount(), 1u);
  eng::Node* icon = w->iconBox->children()[0]->findChildDirect("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getComponent<eng::Image>()->sprite()->path(), "UI/Shop/shop_coin_3");
  EXPECT_TRUE(w->addBtn2->activeSelf());
  ASSERT_NE(n->findChildDirect("BtnClose"), nullptr) << "the welcome alert has a close cross";
  n->findChildDirect("BtnClose")->getComponent<eng::Button>()->click();
  frames(20);
  EXPECT_EQ(shown(), 0u) << "closed";
  EXPECT_TRUE(errors.empty());
}

// In English every row, the title, the clock row and the floating texts come from the text
// table; the rows keep the design's labels as their names, so a script presses the same row
// in either language.
TEST_F(GameDebugTest, InEnglishTheRowsReadEnglishAndKeepTheirNames) {
  i18n::setLanguage(i18n::Language::English, false);
  auto* p = open();
  std::vector<std::string> names, shown;
  for (auto& row : p->boxContent->children()) {
    // name() stays the Chinese label while the text child shows the translation; press() goes by
    // the label, as the next press below does in English.
    names.push_back(row->name());
    shown.push_back(row->findChildDirect("textStr")->getComponent<eng::Text>()->text());
  }
  EXPECT_EQ(names, kLabels);
  EXPECT_EQ(shown.front(), "Reset");
  EXPECT_EQ(shown[4], "Add coins");
  EXPECT_EQ(shown[27], "Guide 1");
  // rfind with position 0 can match at the very start alone, so this asks whether the text begins
  // with "Today ".
  EXPECT_EQ(p->clockText->text().rfind("Today ", 0), 0u) << p->clockText->text();
  p->press("加金币");
  // English groups the thousands, Chinese writes 1000 plainly.
  EXPECT_EQ(debugTexts().back(), "Coins +1,000");
  // Back to Chinese: the rows and the floating text follow at once.
  i18n::setLanguage(i18n::Language::Chinese, false);
  EXPECT_EQ(p->boxContent->children()[4]->findChildDirect("textStr")->getComponent<eng::Text>()->text(), "加金币");
  EXPECT_EQ(debugTexts().back(), "金币+1000");
  EXPECT_EQ(p->clockText->text().rfind("今天 ", 0), 0u) << p->clockText->text();
  EXPECT_TRUE(errors.empty());
}
