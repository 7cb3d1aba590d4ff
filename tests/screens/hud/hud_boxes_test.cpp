// The play screen's HUD boxes on small hand-made trees: tool buttons paying from stock, coins
// or a video, the once-per-turn tools, the precise-aim sweep, the level label, the background
// switch, the speed-up blink and the props panel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "data/economy.h"
#include "data/game_data.h"
#include "engine/tween.h"
#include "framework/event_id.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_scene_manager.h"
#include "framework/text_table.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/balls.h"
#include "gameplay/bricks.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/muzzle.h"
#include "platform/platform_fixture.h"
#include "platform/sdk_send_event_manager.h"
#include "screens/game_scene.h"
#include "screens/game_scene_module.h"
#include "screens/hud/game_btn_box.h"
#include "screens/hud/level_box.h"
#include "screens/hud/menu_box.h"
#include "screens/hud/prop_panel.h"
#include "screens/hud/quick_panel.h"
#include "screens/hud/slider_box.h"
#include "screens/hud/top_box.h"
#include "screens/hud/video_confirm_panel.h"
#include "screens/yulan_panel.h"

using eng::Node;

namespace {

// Gives each HUD test level 4, a board with one brick, and listeners that log tool events in
// `events` and aim positions in `aims`. Because the menu is built by makeMenu() and not by SetUp,
// a test can set stock and coins first and the buttons read them when they start.
class HudTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    using M = gdk_module_manger;
    // The table goes in before anything asks for a module; makeBoard() at the end of SetUp already
    // needs EnemyBoxModule.
    M::setModuleTable({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<GameSceneModule>(),
                       M::factory<MuzzuleBoxModule>(), M::factory<BallFindWayModule>(), M::factory<SliderBoxModule>(),
                       M::factory<TopButtonModule>(), M::factory<EnemyBoxModule>(), M::factory<BallBoxModule>()});
    eng::Tween::install();
    // Gives the platform layer the selected level, the 4 in tool records such as "4|6".
    PlatformHooks::selectIndex = [] { return GameData::selectIndex(); };
    GameData::setSelectIndex(4);
    for (auto* e :
         {&gp::ev::DOWNMENUE_LIMATE20, &gp::ev::DOWNMENUE_LIMATELINE, &gp::ev::DOWNMENUE_ELIMATEEFF2,
          &gp::ev::DOWNMENUE_ADDIRON5, &gp::ev::SHOW_PLAY_SLIDER, &gp::ev::SHOW_PLAY_MENU, &gp::ev::GAME_SHOOT_OUT})
      subs.on(*e, [this, e] { events.push_back(*e); });
    // Payloads are joined to the event name, so events with and without a value can be compared in
    // one ordered list.
    subs.on<int>(gp::ev::GAME_ADD_BALL, [this](int n) { events.push_back("GAME_ADD_BALL:" + std::to_string(n)); });
    subs.on<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, [this](eng::Vec2 p) { aims.push_back(p); });
    subs.on<int>(gp::ev::CHOICE_GAME_BG, [this](int i) { events.push_back("CHOICE_GAME_BG:" + std::to_string(i)); });
    board = makeBoard();
  }
  void TearDown() override {
    // The listeners write into this fixture's lists, so they are removed before the rest is torn
    // down.
    subs.clear();
    PlatformTest::TearDown();
  }

  /// A board with one shown brick in row 0, so that the tools have something to do. Its own
  /// tool handlers stop listening: here the test's listeners see the tools' events.
  EnemyBox* makeBoard() {
    Node* n = scene().createChild("EnemyBox");
    auto* b = n->addComponent<EnemyBox>();
    b->UnLoad();
    // The tools find the board through this module. The reference is weak, so the scene still owns
    // the node.
    gp::module<EnemyBoxModule>().board = n->weak();
    addBrick(*b);
    return b;
  }
  // Puts a brick node in cell (0, 0). The cell holds a weak reference, so destroying the node
  // empties the cell, which the refusal test relies on.
  static void addBrick(EnemyBox& b) {
    Node* brick = b.node()->createChild("Prefabs/Type1/type_1_0");
    brick->addComponent<ZhangAiWu>();
    b.enemys[0][0] = brick->weak();
  }

  /// A menu with the five tool buttons and the video offer beside it, as the HUD has them.
  struct Menu {
    Node* node;
    MenuBox* menu;
    // Keyed by tool id: 3 weakens the bricks, 4 adds balls, 5 clears the bottom row, 6 doubles the
    // damage, 7 lays iron blocks.
    std::map<int, GameBtnBox*> tools;
    Node* offer;
  };
  // Builds the menu by hand and runs one frame so the buttons can fill their labels. Set stock,
  // coins and board state before calling it. The offer is a sibling of the menu, not a child, so
  // destroying `node` leaves it behind.
  Menu makeMenu() {
    Menu m;
    m.offer = scene().createChild("VideoConfirmPanel");
    m.offer->addComponent<VideoConfirmPanel>();
    m.offer->setActive(false);
    m.node = scene().createChild("MenuBox");
    m.menu = m.node->addComponent<MenuBox>();
    for (int id = 3; id <= 7; ++id) {
      Node* n = m.node->createChild("Tool" + std::to_string(id));
      auto* b = n->addComponent<eng::Button>();
      auto* box = n->addComponent<GameBtnBox>();
      box->btnIndex = id;
      box->button = b;
      box->videoConfirmPanel = m.offer;
      box->tooltext = n->createChild("Text")->addComponent<eng::Text>();
      box->shexianGO = n->createChild("Badge");
      box->pricePill = n->createChild("Price");
      // The price text sits on the pill's own node, so hiding the pill hides the price with it;
      // price() checks the pill for that reason.
      box->priceText = box->pricePill->addComponent<eng::Text>();
      // Wires the click to press(), so a test's `button->click()` takes the same path as a
      // player's tap.
      b->onClick.add([box] { box->press(); });
      m.tools[id] = box;
    }
    // The two tools that can be used once a turn; the menu makes them available again when it is
    // shown.
    m.menu->effectBtn = m.tools[6]->button;
    m.menu->ironBtn = m.tools[7]->button;
    frames(1);
    return m;
  }
  /// The tool-use analytics records: level and tool id.
  std::vector<std::string> toolRecords() {
    std::vector<std::string> out;
    // The tool id in a record is not the button's id: button 4 is logged as 2 and button 5 as 6.
    for (const auto& r : analyticsRecords())
      if (r[0] == "20004") out.push_back(r[5]);
    return out;
  }
  static std::string label(GameBtnBox* b) { return b->tooltext->text(); }
  static bool badge(GameBtnBox* b) { return b->shexianGO->activeSelf(); }
  /// The price the button shows, "" while it shows a stock instead.
  static std::string price(GameBtnBox* b) { return b->pricePill->activeSelf() ? b->priceText->text() : ""; }

  gp::Listeners subs;
  EnemyBox* board = nullptr;
  std::vector<std::string> events;
  std::vector<eng::Vec2> aims;
};

// Three presses with a stock of 2 and 500 coins: the first two use up the stock and leave the
// coins alone, the third costs 120 and leaves 380.
TEST_F(HudTest, StockIsSpentBeforeCoins) {
  GameData::setToolsArray(R"([{"ID":5,"num":2}])");
  GameData::setCoin(500);
  Menu m = makeMenu();
  GameBtnBox* b = m.tools[5];
  EXPECT_EQ(label(b), "x2");
  EXPECT_FALSE(badge(b));
  EXPECT_EQ(price(b), "") << "a stock, no price";
  EXPECT_TRUE(badge(m.tools[3])) << "no stock: the buy badge shows";
  EXPECT_EQ(label(m.tools[3]), "");
  // Without a stock every button says what a press costs (the economy table).
  for (auto [id, cost] : {std::pair{3, "150"}, {4, "100"}, {6, "150"}, {7, "100"}}) EXPECT_EQ(price(m.tools[id]), cost);

  struct Step {
    const char* label;
    bool badge;
    std::string price;
    int coins;
    // A used-up tool keeps its entry with "num":0; the entry is not removed from the stored list.
    const char* stored;
  } steps[] = {
      {"x1", false, "", 500, R"([{"ID":5,"num":1}])"},
      {"", true, "120", 500, R"([{"ID":5,"num":0}])"},
      {"", true, "120", 380, R"([{"ID":5,"num":0}])"},
  };
  for (const Step& s : steps) {
    b->button->click();
    EXPECT_EQ(label(b), s.label);
    EXPECT_EQ(price(b), s.price);
    EXPECT_EQ(badge(b), s.badge);
    EXPECT_EQ(GameData::coin(), s.coins);
    EXPECT_EQ(GameData::toolsArray(), s.stored);
  }
  // The effect and the record are the same whichever way the press was paid for.
  EXPECT_EQ(events, std::vector<std::string>(3, gp::ev::DOWNMENUE_LIMATELINE));
  EXPECT_EQ(toolRecords(), std::vector<std::string>(3, "4|6")) << "level 4, tool id of the bottom-row clear";
  EXPECT_FALSE(m.offer->activeSelf());
}

TEST_F(HudTest, NeitherStockNorCoinsOpensTheVideoOffer) {
  // One coin short of the 100 that tool 7 costs.
  GameData::setCoin(99);
  Menu m = makeMenu();
  m.tools[7]->button->click();
  EXPECT_TRUE(m.offer->activeSelf());
  // The offer has to know the tool, since a watched video applies that tool without another press.
  EXPECT_EQ(VideoConfirmPanel::Instance()->toolId, 7);
  EXPECT_EQ(GameData::coin(), 99);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(m.tools[7]->button->interactable) << "nothing was used, the tool stays available";
  EXPECT_TRUE(toolRecords().empty());
}

// The second press of tool 6 must neither send its event nor charge: 1000 - 150 - 3 x 150 = 400.
TEST_F(HudTest, DoubleDamageOncePerTurnWeakeningAsOftenAsBought) {
  GameData::setCoin(1000);
  Menu m = makeMenu();
  m.tools[6]->button->click();
  m.tools[6]->button->click();
  m.tools[3]->button->click();
  m.tools[3]->button->click();
  m.tools[3]->button->click();
  EXPECT_EQ(events, (std::vector<std::string>{gp::ev::DOWNMENUE_ELIMATEEFF2, gp::ev::DOWNMENUE_LIMATE20,
                                              gp::ev::DOWNMENUE_LIMATE20, gp::ev::DOWNMENUE_LIMATE20}));
  EXPECT_EQ(GameData::coin(), 400) << "150 for the double damage, 3 x 150 for the weakening";
  EXPECT_FALSE(m.tools[6]->button->interactable);
  // The next turn: the menu shows again and the button is back.
  m.node->setActive(false);
  // Hiding and showing the menu is what brings the button back; no turn event is sent here. The
  // press after it is charged again, 400 - 150 = 250.
  m.node->setActive(true);
  EXPECT_TRUE(m.tools[6]->button->interactable);
  EXPECT_TRUE(m.tools[7]->button->interactable);
  m.tools[6]->button->click();
  EXPECT_EQ(events.back(), gp::ev::DOWNMENUE_ELIMATEEFF2);
  EXPECT_EQ(GameData::coin(), 250);
}

// The desktop edition has no video to pay with: a press with too few coins says so, spends
// nothing, uses nothing, and offers no video.
TEST_F(HudTest, WithoutAnAdvertNetworkTooFewCoinsSaysSoAndSpendsNothing) {
  PlatformHooks::advertNetwork = [] { return false; };
  // One coin short of the 150 that tool 3 costs.
  GameData::setCoin(149);
  Menu m = makeMenu();
  m.tools[3]->button->click();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(m.offer->activeSelf());
  EXPECT_EQ(GameData::coin(), 149);
  EXPECT_EQ(GameData::toolsArray(), "");
  EXPECT_TRUE(toolRecords().empty());
  // The refused press is not counted as a use; the paid one below raises the count to 1.
  EXPECT_EQ(economy::toolsUsed(), 0);
  m.tools[4]->button->click();  // 100 coins: this one is affordable
  EXPECT_EQ(GameData::coin(), 49);
  EXPECT_EQ(economy::toolsUsed(), 1);
}

// A tool with nothing to do takes no stock, no coins and opens no video offer, and sends nothing.
TEST_F(HudTest, ToolsWithNothingToDoAreRefusedWithoutCharge) {
  struct Case {
    const char* what;
    // Runs after the shared state has been put back, so a case changes just what it is about.
    std::function<void(EnemyBox&)> setUp;
    // Tool ids that must refuse. Tool 7 is in none of the sets: it works even on an empty board.
    std::set<int> refused;
  } cases[] = {
      {"a shown brick", [](EnemyBox&) {}, {}},
      {"no brick at all", [](EnemyBox& b) { b.cell(0, 0)->destroy(); }, {3, 5, 6}},
      {"the only brick hidden above the board", [](EnemyBox& b) { b.cell(0, 0)->setActive(false); }, {3, 5, 6}},
      {"the launcher full", [](EnemyBox&) { gp::module<BallBoxModule>().curBallNums = BallBox::kMaxBalls; }, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have destroyed the brick or hidden it, so it is replaced if gone and
    // shown again.
    if (!board->cell(0, 0)) addBrick(*board);
    board->cell(0, 0)->setActive(true);
    // Undoes the full launcher; 50 is below the limit, so tool 4 has room to add balls.
    gp::module<BallBoxModule>().curBallNums = 50;
    GameData::setToolsArray(
        R"([{"ID":3,"num":1},{"ID":4,"num":1},{"ID":5,"num":1},{"ID":6,"num":1},{"ID":7,"num":1}])");
    // With no coins the stock is the one way to pay, so a label still at "x1" proves that nothing
    // was taken.
    GameData::setCoin(0);
    c.setUp(*board);
    // Lets a destroyed brick go before the menu looks at the board.
    frames(1);
    // A new menu for each case, so a once-a-turn tool used in the last case is available again.
    Menu m = makeMenu();
    for (int tool = 3; tool <= 7; ++tool) {
      events.clear();
      m.tools[tool]->button->click();
      const bool refused = c.refused.count(tool) > 0;
      EXPECT_EQ(events.empty(), refused) << "tool " << tool;
      EXPECT_EQ(label(m.tools[tool]), refused ? "x1" : "") << "tool " << tool << ": stock kept only when refused";
      EXPECT_FALSE(m.offer->activeSelf()) << "tool " << tool;
    }
    m.node->destroy();
    // The offer is not under the menu node and has to be destroyed separately, or offers would
    // pile up from case to case.
    m.offer->destroy();
    frames(1);
  }
}

// A single one in stock pays for the press. The event carries the number of balls, and the record
// uses id 2 for this button.
TEST_F(HudTest, TenBallsButtonAddsTenBalls) {
  GameData::setToolsArray(R"([{"ID":4,"num":1}])");
  Menu m = makeMenu();
  m.tools[4]->button->click();
  EXPECT_EQ(events, std::vector<std::string>{"GAME_ADD_BALL:10"});
  EXPECT_EQ(toolRecords(), std::vector<std::string>{"4|2"});
}

TEST_F(HudTest, WatchedVideoUsesTheOfferedToolAndSpendsNothing) {
  // 20 coins and no stock: too little for the 100 coins of tool 4, so the press opens the offer.
  GameData::setCoin(20);
  GameData::setToolsArray(R"([{"ID":4,"num":0}])");
  Menu m = makeMenu();
  m.tools[4]->button->click();
  ASSERT_TRUE(m.offer->activeSelf());
  auto* v = m.offer->getComponent<VideoConfirmPanel>();
  // The test passes the video's result in itself: "0" is a video that failed, "1" one that was
  // watched to the end.
  v->onVideoResult("0");
  EXPECT_TRUE(m.offer->activeSelf()) << "a video closed early keeps the offer";
  EXPECT_TRUE(events.empty());
  v->onVideoResult("1");
  EXPECT_FALSE(m.offer->activeSelf());
  EXPECT_EQ(events, std::vector<std::string>{"GAME_ADD_BALL:10"});
  EXPECT_EQ(toolRecords(), std::vector<std::string>{"4|2"});
  // The video was the payment, so coins and stock read as they did before the press.
  EXPECT_EQ(GameData::coin(), 20);
  EXPECT_EQ(GameData::toolsArray(), R"([{"ID":4,"num":0}])");
  for (const char* line : {"VideoCallBack:视频播放失败", "VideoCallBack:视频播放成功"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

  // Each tool id has its own effect; an unknown one does nothing.
  struct {
    int id;
    std::string event;
  } cases[] = {{3, gp::ev::DOWNMENUE_LIMATE20},
               {5, gp::ev::DOWNMENUE_LIMATELINE},
               {6, gp::ev::DOWNMENUE_ELIMATEEFF2},
               {7, gp::ev::DOWNMENUE_ADDIRON5},
               {9, ""}};
  for (const auto& c : cases) {
    events.clear();
    // Sets the tool directly instead of pressing a button, so each result is checked without any
    // stock or price. Tool 4 is missing here because the video above already used it.
    v->SetToolId(c.id);
    v->onVideoResult("1");
    EXPECT_EQ(events, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event}) << c.id;
  }
}

// The aim turns by the same angle for every step of the handle, over the whole track, and
// every value gives an aim the muzzle takes (more than 7 degrees above the floor).
TEST_F(HudTest, SliderTurnsTheAimEvenlyOverItsWholeTrack) {
  const eng::Vec2 muz{40, -390};
  // Turns a slider value back into an angle: the direction from the muzzle to the target, in
  // degrees, with 0 to the right and 90 straight up.
  auto degrees = [&](float v) {
    const eng::Vec2 d = SliderBox::target(muz, v) - muz;
    return std::atan2(d.y, d.x) * 57.29577951f;
  };
  // The track runs from 172 degrees down to 8, a span of 164, so the middle is 172 - 82 = 90.
  EXPECT_NEAR(degrees(0), 172, 1e-3);
  EXPECT_NEAR(degrees(0.5f), 90, 1e-3);
  EXPECT_NEAR(degrees(1), 8, 1e-3);
  EXPECT_NEAR(degrees(-0.5f), 172, 1e-3) << "outside the track: its end";
  EXPECT_NEAR(degrees(1.5f), 8, 1e-3);
  for (int i = 0; i < 100; ++i) {
    // One hundredth of the track is 164 / 100 = 1.64 degrees. The loop ends at 0.99 because it
    // also reads the next value, which is then the end of the track.
    const float v = float(i) / 100, step = degrees(v) - degrees(v + 0.01f);
    EXPECT_NEAR(step, 1.64f, 1e-3) << "at " << v;
    EXPECT_GT(MuzzuleBox::aimAngle(SliderBox::target(muz, v), muz), 97) << "a valid aim at " << v;
  }

  // Set before the slider box wakes, because the box takes its muzzle position from here at that
  // moment.
  gp::module<BallFindWayModule>().wordShootPos = muz;
  Node* n = scene().createChild("SliderBox");
  n->setActive(false);  // wakes with its fields filled, as a built scene does
  auto* sb = n->addComponent<SliderBox>();
  sb->shootSlider = n->createChild("Slider")->addComponent<eng::Slider>();
  n->setActive(true);
  EXPECT_EQ(sb->muzpos.x, 40);
  // Set to true first, so the false expected below shows that moving the handle cleared it.
  gp::module<MuzzuleBoxModule>().isEndMove = true;
  sb->shootSlider->setValue(1);
  ASSERT_EQ(aims.size(), 1u);
  // The target lies 400 from the muzzle at 8 degrees: 40 + 400 x 0.990 is about 436.1.
  EXPECT_NEAR(aims[0].x, 40 + 400 * std::cos(8 * 0.01745329252f), 1e-3);
  EXPECT_FALSE(gp::module<MuzzuleBoxModule>().isEndMove);

  sb->OnBackClick();
  eng::PointerEventData d;
  // Letting go of the handle is what fires the shot; moving it only sends an aim.
  sb->shootSlider->node()->addComponent<SliderPoint>()->onPointerUp(d);
  EXPECT_EQ(events, (std::vector<std::string>{gp::ev::SHOW_PLAY_MENU, gp::ev::GAME_SHOOT_OUT}));
}

// Replaying level 3 with level 12 unlocked: the label names level 3, in the player's language.
TEST_F(HudTest, LevelLabelShowsTheLevelBeingPlayed) {
  // The highest level and the one being played differ, so a label that read the wrong one would
  // show 12.
  GameData::setIndex(12);
  GameData::setSelectIndex(3);
  // Both looks read the same (the HUD said "LEVEL:" beside a pass panel's "关卡:").
  struct {
    int type;
    // Look 2 leaves its text alone, so "keep" must still be there.
    const char* text;
  } cases[] = {{0, "关卡:3"}, {1, "关卡:3"}, {2, "keep"}};
  for (const auto& c : cases) {
    Node* n = scene().createChild("LevelBox");
    auto* lb = n->addComponent<LevelBox>();
    lb->levelType = c.type;
    // Type and text are filled in before the first frame, when the label is written.
    lb->text = n->addComponent<eng::Text>("keep");
    frames(1);
    EXPECT_EQ(lb->text->text(), c.text) << c.type;
    // Changing the highest level must not show in the label.
    GameData::setIndex(13);
    // The selected level is still 3, so the 4 in the label can only come from the event's value.
    gp::send<int>(gp::ev::GAME_PLAY_START, 4);
    if (c.type == 0) {
      EXPECT_EQ(lb->text->text(), "关卡:4") << "refreshed by every level start";
      i18n::setLanguage(i18n::Language::English, false);
      EXPECT_EQ(lb->text->text(), "Level 4") << "relabelled at once";
      // Back to Chinese, which the next cases expect in their labels.
      i18n::setLanguage(i18n::Language::Chinese, false);
    }
    GameData::setIndex(12);
    // Removes this label so it no longer listens when the next case sends its level start.
    n->destroy();
    frames(1);
  }
}

TEST_F(HudTest, LightButtonSwitchesTheBackground) {
  Node* n = scene().createChild("GameBgBox");
  auto* img = n->addComponent<eng::Image>();
  auto* bg = n->addComponent<GameBgBox>();
  bg->bg = img;
  bg->bgs[0] = "look-a";
  bg->bgs[1] = "look-b";
  // Neither of the two looks, to see what the box and the button make of an unexpected stored
  // value.
  GameData::setCurLight(5);
  Node* top = scene().createChild("TopBox");
  auto* tb = top->addComponent<TopBox>();
  frames(1);
  // Taken while 5 is stored. After two clicks the look is 0 and the colour must match this one,
  // which shows that the box treats 5 as look 0.
  const auto first = img->color();
  tb->OnLightClick();
  EXPECT_EQ(GameData::curLight(), 1) << "any look but 1 switches to 1";
  EXPECT_EQ(gp::module<TopButtonModule>().getIntImgBg(), 1);
  EXPECT_NE(img->color(), first);
  tb->OnLightClick();
  EXPECT_EQ(GameData::curLight(), 0);
  EXPECT_EQ(img->color(), first) << "look 5 showed as look 0";
  EXPECT_EQ(events, (std::vector<std::string>{"CHOICE_GAME_BG:1", "CHOICE_GAME_BG:0"}));
  for (auto [light, picture] : {std::pair{0, "UI/d1"}, std::pair{1, "UI/d2"}, std::pair{5, "UI/d2"}}) {
    GameData::setCurLight(light);
    EXPECT_EQ(GameBgBox::getImgBg(), picture) << light;
    // The stored value comes back as it is; 5 is not narrowed to 0 or 1.
    EXPECT_EQ(GameBgBox::getIntImgBg(), light);
  }
}

TEST_F(HudTest, SpeedUpChevronsBlinkOnMultiplesOfThirty) {
  Node* n = scene().createChild("QuickPanel");
  auto* q = n->addComponent<QuickPanel>();
  q->rower = n->createChild("rower");
  q->show();
  EXPECT_TRUE(q->rower->activeSelf());
  struct {
    int value;
    // Each call on a multiple of thirty flips the chevrons: on at 30, unchanged at 31, off at 60,
    // on at 90. The second 90 turns them off again, so the state depends on the calls before it
    // and not on the value alone.
    bool on;
  } steps[] = {{1, false}, {29, false}, {30, true}, {31, true}, {60, false}, {90, true}, {90, false}, {99, false}};
  for (const auto& s : steps) {
    q->step(s.value);
    EXPECT_EQ(q->rower->activeSelf(), s.on) << s.value;
  }
  q->show();
  // At 60 frames a second this is 2.5 s, enough to pass the end of the blink.
  frames(150);
  EXPECT_FALSE(q->rower->activeSelf()) << "off when the two seconds are over";
  // The end of the blink hides just the chevrons; the panel itself stays up until hide().
  EXPECT_TRUE(n->activeSelf());
  q->hide();
  EXPECT_FALSE(n->activeSelf());
}

TEST_F(HudTest, PropsPanelListsTheFiveTools) {
  // The panel builds its rows from this template, so it is registered before the panel wakes.
  eng::World::get().registerTemplate(PropPanel::kRowPath, [](Node& root) {
    auto* item = root.addComponent<PropItem>();
    item->textName = root.createChild("Name")->addComponent<eng::Text>();
    item->textDes = root.createChild("Des")->addComponent<eng::Text>();
    item->image = root.createChild("Image")->addComponent<eng::Image>();
    item->priceText = root.createChild("Price")->addComponent<eng::Text>();
  });
  Node* panel = scene().createChild("PropLayer");
  // Kept inactive until its fields are set, because the list is filled when the panel wakes.
  panel->setActive(false);
  auto* list = panel->createChild("scrollContent");
  // A child from before, which the panel must clear away; it has no PropItem, so the loop below
  // would stop on it.
  list->createChild("Leftover");
  auto* p = panel->addComponent<PropPanel>();
  p->scrollContent = list;
  p->rowItemBox = panel->createChild("rowItemBox");
  panel->setActive(true);
  frames(1);
  std::vector<std::string> names, des, prices;
  for (auto& c : list->children()) {
    // A destroyed child can still be in the list, so it is skipped and not taken for a row.
    if (c->destroyed()) continue;
    auto* item = c->getComponent<PropItem>();
    ASSERT_NE(item, nullptr) << c->name();
    names.push_back(item->textName->text());
    des.push_back(item->textDes->text());
    prices.push_back(item->priceText->text());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"闪", "增加", "消除", "x2", "铁砖"}));
  EXPECT_EQ(des[0], "每块砖的数字减少三分之一再减1.") << "the weakening takes a third plus one";
  EXPECT_EQ(des[4], "本回合在底部放置5个铁块挡球.");
  // Rows 0 to 4 stand for tools 3 to 7 in that order, so row 2 shows the 120 of tool 5.
  EXPECT_EQ(prices, (std::vector<std::string>{"150", "100", "120", "150", "100"})) << "each tool's price";
  EXPECT_FALSE(p->rowItemBox->activeSelf());
  EXPECT_EQ(PropPanelModule::GetPropInfo(1).propName, "Add");
  EXPECT_EQ(PropPanelModule::GetPropInfo(3).des, "Every hit counts twice this turn.");
  EXPECT_EQ(PropPanelModule::GetPropInfo(0).des, "Every brick loses a third of its count, plus one.")
      << "what the weakening does (tools.cpp)";
  EXPECT_EQ(PropPanelModule::GetPropInfo_Chinese(0).des, "每块砖的数字减少三分之一再减1.");
  // The values just outside the rows 0 to 4 give an empty entry instead of reading past the table.
  for (int bad : {-1, 5}) {
    EXPECT_EQ(PropPanelModule::GetPropInfo(bad).propName, "") << bad;
    EXPECT_EQ(PropPanelModule::GetPropInfo_Chinese(bad).des, "") << bad;
  }
}

}  // namespace

namespace {

TEST_F(HudTest, LevelStartVideoButtonStartsWithThreeMoreBalls) {
  // Added for this test alone and kept in `subs`, so TearDown removes it with the others.
  subs.on<int>(gp::ev::GAME_CREATE_BALL, [this](int n) { events.push_back("GAME_CREATE_BALL:" + std::to_string(n)); });
  using M = gdk_module_manger;
  M::resetForTests({M::factory<AdvansBoxMoudle>(), M::factory<LevelInfoBoxModule>(), M::factory<MuzzuleBoxModule>(),
                    M::factory<EnemyBoxModule>()});
  // A panel that has not started its level yet (the button is only there before the start).
  Node* n = scene().createChild("YuLan");
  // The node stays inactive so that the panel does not open by itself; the level it would have
  // read is set by hand below.
  n->setActive(false);
  auto* p = n->addComponent<YuLanPanel>();
  p->selectIndex = 4;
  SDKManager::Instance().IsAdOpen = true;  // a video is asked for: nothing starts before it ends
  p->OnAdClick();
  EXPECT_TRUE(events.empty());
  SDKManager::Instance().IsAdOpen = false;  // adverts off: counts as watched at once
  p->OnAdClick();
  // Level 4 gives 50 balls and the video 3 more. The level start event is missing from this list
  // because the fixture does not listen for it.
  EXPECT_EQ(events, (std::vector<std::string>{gp::ev::SHOW_PLAY_MENU, "GAME_CREATE_BALL:53"}));
  // A start that is already done must not send its events or hand out the extra balls a second
  // time.
  p->OnAdClick();
  EXPECT_EQ(events.size(), 2u) << "a panel starts its level once";
  gdk_coroutine::resetForTests();  // the first request's wait ends with the test
}

}  // namespace
