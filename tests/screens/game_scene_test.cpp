// The level start panel and the HUD switchboard of the play scene.
#include "screens/game_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/game_data.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_ids.h"
#include "gameplay/ball_find_way.h"
#include "gameplay/enemy_box.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_modules.h"
#include "gameplay/muzzle.h"
#include "screens/yulan_panel.h"
#include "support/engine_fixture.h"

namespace {

// Runs the play scene's components against a throwaway level folder holding one small level. The
// listeners in `subs` write the events into `seen` in the order they arrive, with the int payload
// appended where there is one, so a test can compare a whole sequence at once.
class PlaySceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    using M = gdk_module_manger;
    M::setModuleTable({M::factory<EnemyBoxModule>(), M::factory<MuzzuleBoxModule>(), M::factory<BallFindWayModule>(),
                       M::factory<YuLanPanelModule>()});
    eng::Tween::install();
    // The process id in the name keeps test processes that run side by side from writing to, or
    // deleting, the same folder.
    dir_ = std::filesystem::temp_directory_path() / ("bv-play-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Level");
    // Level 3 has four cells: IDs 1, 11, 12 and 200. The pool count of 146 expected below rests on
    // that number.
    std::ofstream(dir_ / "Level" / "Level_3_cfg.json")
        << R"({"Star":[1,2,3],"Stage":[{"ID":1,"type":1,"typeID":0,"num":2},{"ID":11,"type":3,"typeID":12,"num":2},)"
        << R"({"ID":12,"type":2,"typeID":4},{"ID":200,"type":1,"typeID":0,"num":2}]})";
    // The streaming folders are global state, so TearDown puts the old list back for the tests
    // that follow.
    saved_ = eng::Resources::streamingDirs();
    eng::Resources::setStreamingDirs({dir_.string()});
    eng::World::get().registerTemplate(YuLanPanel::kItemPath, [](eng::Node& root) {
      root.addComponent<YuLanItem>()->img = root.addComponent<eng::Image>();
    });
    // The lambda copies the pointer `e`, which refers to the event name itself and not to the loop
    // variable, so it stays good after the loop.
    for (auto* e : {&gp::ev::SHOW_PLAY_MENU, &gp::ev::SHOW_PLAY_RECORD, &gp::ev::SHOW_PLAY_SLIDER,
                    &gp::ev::SHOW_PLAY_DANGER, &gp::ev::HIDE_PLAY_DANGER})
      subs.on(*e, [this, e] { seen.push_back(*e); });
    subs.on<int>(gp::ev::GAME_PLAY_START, [this](int v) { seen.push_back("GAME_PLAY_START:" + std::to_string(v)); });
    subs.on<int>(gp::ev::GAME_CREATE_BALL, [this](int v) { seen.push_back("GAME_CREATE_BALL:" + std::to_string(v)); });
  }
  void TearDown() override {
    eng::Resources::setStreamingDirs(saved_);
    std::filesystem::remove_all(dir_);
    // The listeners capture `this`, so they must go before the fixture does.
    subs.clear();
    EngineTest::TearDown();
  }
  // Selects the level before the panel exists, so the panel finds it whenever it looks. `content`
  // is filled after the component is added, so callers must run a frame before they check what the
  // panel has done.
  YuLanPanel* openPanel(int level) {
    GameData::setSelectIndex(level);
    eng::Node* n = scene().createChild("YuLan");
    auto* p = n->addComponent<YuLanPanel>();
    p->content = n->createChild("content");
    return p;
  }

  gp::Listeners subs;
  std::vector<std::string> seen;
  std::filesystem::path dir_;
  std::vector<std::string> saved_;
};

TEST_F(PlaySceneTest, LevelStartPanelStartsTheLevelAndGivesThePoolBack) {
  // Set to true first, so that the false expected after the start shows that the start itself
  // cleared it.
  gp::module<MuzzuleBoxModule>().isCanShoot = true;
  YuLanPanel* p = openPanel(3);
  frames(30);
  EXPECT_TRUE(seen.empty()) << "the panel waits for the player";
  // 150 pooled nodes less the level's four cells leaves 146; the start has to bring the count back
  // to 150.
  EXPECT_EQ(EnemyPool::GetInstance().GetObjCount(YuLanPanel::kItemPath), 146) << "the miniature shows its four cells";
  p->OnStartClick();
  frames(1);
  // The order counts: the level start, then the menu, then the balls. Level 3 is below 100, so it
  // gets 50.
  EXPECT_EQ(seen, (std::vector<std::string>{"GAME_PLAY_START:3", gp::ev::SHOW_PLAY_MENU, "GAME_CREATE_BALL:50"}));
  EXPECT_FALSE(gp::module<MuzzuleBoxModule>().isCanShoot) << "shooting waits for the first turn start";
  EXPECT_EQ(EnemyPool::GetInstance().GetObjCount(YuLanPanel::kItemPath), 150) << "every miniature node is back";
}

TEST_F(PlaySceneTest, BallCountAndMiniatureLayout) {
  EXPECT_EQ(YuLanPanel::ballsFor(99), 50);
  EXPECT_EQ(YuLanPanel::ballsFor(100), 60);
  struct {
    int id;
    // Cells are 36.6 apart, eleven to a row. ID 11 is ten steps right of ID 1: -193.4 + 10 x 36.6
    // = 172.6. ID 12 begins the next row at 532 - 36.6 = 495.4.
    float x, y;
  } cases[] = {{1, -193.4f, 532.0f}, {11, 172.6f, 532.0f}, {12, -193.4f, 495.4f}};
  for (auto c : cases) {
    EXPECT_NEAR(YuLanPanel::itemPosition(c.id).x, c.x, 0.01f) << c.id;
    EXPECT_NEAR(YuLanPanel::itemPosition(c.id).y, c.y, 0.01f) << c.id;
  }
  // The same cells under the name of level 100, the first level with 60 balls.
  std::filesystem::copy_file(dir_ / "Level" / "Level_3_cfg.json", dir_ / "Level" / "Level_100_cfg.json");
  // The flag is static, so it is set before the panel opens; the panel has to clear it or the next
  // one would start by itself too.
  YuLanPanel::startAtOnce = true;  // as the script command `level` asks
  openPanel(100);
  frames(1);
  EXPECT_FALSE(YuLanPanel::startAtOnce) << "once";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "GAME_CREATE_BALL:60");
}

TEST_F(PlaySceneTest, ALevelThatCannotBeLoadedIsNeverStartedAndLeadsBackToTheLobby) {
  eng::World::get().registerScene(SceneID::START, [](eng::Node& root) { root.createChild("Lobby"); });
  eng::World::get().registerTemplate(MessageID::TextMessage,
                                     [](eng::Node& root) { root.createChild("Text")->addComponent<eng::Text>(); });
  // Kind 9 is the broken part of level 4; level 5 is left without a file.
  std::ofstream(dir_ / "Level" / "Level_4_cfg.json") << R"({"Star":[1,2,3],"Stage":[{"ID":1,"type":9,"typeID":0}]})";
  for (int level : {4, 5}) {  // a cell of an unknown kind; no file at all
    errors.clear();
    seen.clear();
    openPanel(level);
    frames(2);
    // The message is built only when the check fails, so `seen.front()` is not called on an empty
    // list.
    EXPECT_TRUE(seen.empty()) << level << ": " << seen.front();
    // Stops here unless there is exactly one error, because the next line reads `errors[0]`.
    ASSERT_EQ(errors.size(), 1u) << level;
    EXPECT_NE(errors[0].find("Level/Level_" + std::to_string(level) + "_cfg.json"), std::string::npos) << errors[0];
    EXPECT_EQ(eng::World::get().currentSceneName(), SceneID::START);
  }
}

TEST_F(PlaySceneTest, SwitchboardShowsOneBoxAtATime) {
  eng::Node* hud = scene().createChild("GameCtolBox");
  // The boxes are assigned before the first frame, in which the switchboard hides them.
  auto* ctl = hud->addComponent<GameCtolBox>();
  ctl->menuBox = hud->createChild("MenuBox");
  ctl->sliderBox = hud->createChild("SliderBox");
  ctl->downBox = hud->createChild("DownBox");
  ctl->downBox->addComponent<DownBox>();
  ctl->dangerBgBox = hud->createChild("DangerBox");
  ctl->qucikBox = hud->createChild("QuickPanel");
  frames(1);
  for (eng::Node* n : {ctl->menuBox, ctl->sliderBox, ctl->downBox, ctl->dangerBgBox, ctl->qucikBox})
    EXPECT_FALSE(n->activeSelf()) << n->name() << " is hidden until the level starts";
  struct Step {
    const std::string* event;
    // What each of the three boxes must show after the event. The menu comes up again in the last
    // step, which proves that leaving the record view hides its box.
    bool menu, slider, down;
  } steps[] = {{&gp::ev::SHOW_PLAY_MENU, true, false, false},
               {&gp::ev::SHOW_PLAY_SLIDER, false, true, false},
               {&gp::ev::SHOW_PLAY_RECORD, false, false, true},
               {&gp::ev::SHOW_PLAY_MENU, true, false, false}};
  for (const Step& s : steps) {
    gp::send(*s.event);
    EXPECT_EQ(ctl->menuBox->activeSelf(), s.menu) << *s.event;
    EXPECT_EQ(ctl->sliderBox->activeSelf(), s.slider) << *s.event;
    EXPECT_EQ(ctl->downBox->activeSelf(), s.down) << *s.event;
  }
  gp::send(gp::ev::SHOW_PLAY_DANGER);
  EXPECT_TRUE(ctl->dangerBgBox->activeSelf());
  gp::send(gp::ev::HIDE_PLAY_DANGER);
  EXPECT_FALSE(ctl->dangerBgBox->activeSelf());
  // Just the first entry names std::pair; the others take their type from it. 1 and 0 show the
  // quick panel, 2 and 7 hide it.
  for (auto [v, shown] : {std::pair{1, true}, {0, true}, {2, false}, {7, false}}) {
    gp::send<int>(gp::ev::GAME_QUICKBG, v);
    EXPECT_EQ(ctl->qucikBox->activeSelf(), shown) << "GAME_QUICKBG " << v;
  }
}

}  // namespace
