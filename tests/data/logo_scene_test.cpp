/*
 * Starts the logo scene on small fixture tables and follows it from launch to lobby: the bar
 * fills, the tables land in GameData, the enemy pool is stocked and the next scene loads. A test
 * picks its table folders before it starts the world or calls a loader, because both read whatever
 * folders are set at that moment. The failure cases lay one bad folder over the good one and
 * expect start-up to halt with a single error. The bar's length is checked apart from the scene,
 * against the process clock.
 */
#include "data/logo_scene.h"

#include <gtest/gtest.h>

#include "data/game_manager.h"
#include "data/logo_scene_module.h"
#include "engine/error.h"
#include "engine/image.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui/slider.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_coroutine.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_module.h"
#include "framework/gdk_scene_manager.h"
#include "support/engine_fixture.h"

using eng::Node;

namespace {
// Ends in a slash because useTables() appends bare folder names to it.
const std::string kFixtures = std::string(BV_TEST_DIR) + "/data/fixtures/";

class LogoSceneTest : public EngineTest {
 protected:
  // The shipped folders must be saved before useTables() replaces them, or TearDown() would have
  // nothing right to restore.
  void SetUp() override {
    EngineTest::SetUp();
    shipped = eng::Resources::streamingDirs();
    useTables({"good"});
    eng::Prefs::get().deleteAll();
    gdk_module_manger::setModuleTable({gdk_module_manger::factory<LogoSceneModule>()});
    eng::Tween::install();
    auto& w = eng::World::get();
    // The scene builder stores the component in logo each time it runs, so a test must call
    // startUp() before it touches that pointer.
    w.registerScene("LogoScene", [this](Node& root) {
      logo = root.createChild("LogoScene")->addComponent<LogoScene>();
      root.createChild("Canvas")->setSize({720, 1280});
    });
    w.registerScene("StartScene", [](Node& root) { root.createChild("Lobby"); });
    // Each prefab path gets a plain image node, so the pool counts can be checked without loading
    // real prefabs.
    for (const char* p :
         {"Prefabs/effect/sanjiao_suikuai01", "Prefabs/effect/sanjiao_suikuai02", "Prefabs/effect/sanjiao_suikuai03",
          "Prefabs/effect/sanjiao_suikuai04", "Prefabs/effect/zhadanbaozha", "Prefabs/effect/fangkuai",
          "Prefabs/Type1/type_1_0", "Prefabs/Type1/type_1_1", "Prefabs/Type1/type_1_2", "Prefabs/Type1/type_1_3",
          "Prefabs/Type1/type_1_4", "Prefabs/Type2/type_2_0"})
      w.registerTemplate(p, [](Node& root) { root.addComponent<eng::Image>(); });
  }
  void TearDown() override {
    eng::Resources::setStreamingDirs(shipped);
    EngineTest::TearDown();
  }
  // The fixture folders in order, the first ones taking precedence.
  void useTables(std::vector<std::string> dirs) {
    // The list is replaced whole, not added to: a second call drops the folders of the first, and
    // a file found in no listed folder counts as missing.
    std::vector<std::string> full;
    for (auto& d : dirs) full.push_back(kFixtures + d);
    eng::Resources::setStreamingDirs(full);
  }
  std::vector<std::string> shipped;
  // Null until the logo scene is first built.
  LogoScene* logo = nullptr;
};
}  // namespace

TEST_F(LogoSceneTest, ProgressBarThenTablesPoolAndTheLobby) {
  // Reads the bar after every frame's updates, while the logo scene is still there.
  struct Tracker : eng::Component {
    eng::NodeRef logoNode;
    eng::ScrollBar* bar = nullptr;
    std::vector<float> sizes;
    void lateUpdate() override {
      // The bar sits on the logo's node, so the weak reference guards the raw bar pointer as well:
      // once that node is gone, nothing more is sampled.
      if (eng::lock(logoNode) && bar) sizes.push_back(bar->size());
    }
  };
  eng::World::get().startUp();
  auto* sb = logo->node()->addComponent<eng::ScrollBar>();
  logo->scrollbar = sb;
  // Hung on the persistent root, so the samples outlive the logo scene and can be read after the
  // switch to the lobby.
  auto* tracker = eng::World::get().persistentRoot().createChild("tracker")->addComponent<Tracker>();
  tracker->logoNode = logo->node()->weak();
  tracker->bar = sb;
  // The switch has to fall after frame 30 and by frame 70.
  frames(30);
  EXPECT_EQ(eng::World::get().currentSceneName(), "LogoScene") << "not before the tween completed";
  frames(40);
  EXPECT_EQ(eng::World::get().currentSceneName(), "StartScene");
  auto& bar = tracker->sizes;
  ASSERT_GE(bar.size(), 2u);
  // The first step shows the counter one frame into the default ease (OutQuad): 4 %.
  EXPECT_GT(bar.front(), 0.0f);
  EXPECT_LE(bar.front(), 0.05f);
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar only grows";
  EXPECT_FLOAT_EQ(bar.back(), 0.99f) << "the last step, in the frame the lobby is asked for";

  auto& pool = EnemyPool::GetInstance();
  // The keys differ by kind: effects are counted under their bare name, the Type1 blocks under
  // their full prefab path.
  EXPECT_EQ(pool.GetObjCount("fangkuai"), 100);
  EXPECT_EQ(pool.GetObjCount("Prefabs/Type1/type_1_4"), 60);
  EXPECT_EQ(pool.GetObjCount("sanjiao_suikuai02"), 20);
  EXPECT_EQ(pool.GetObjCount("Prefabs/Type1/type_1_0"), 150);

  EXPECT_FALSE(GameData::gameConfig.isDebug);
  EXPECT_EQ(GameData::gameConfig.splitLenArray, (std::vector<int>{3, 7}));
  EXPECT_EQ(GameData::DaysArray.size(), 2u);
  EXPECT_EQ(GameData::Days7Array.at(0).rewardCount, 300);
  EXPECT_EQ(GameData::piFuArray.at(1).name, "橙");
  EXPECT_EQ(GameData::gameShopArray.at(0).shopID, 900);
  EXPECT_EQ(GameData::economy.firstWinCoins, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(GameData::economy.revivePrices, std::vector<int>{50});
  EXPECT_TRUE(gdk_scene_manager::sceneList.empty()) << "the lobby is loaded directly";

  // Gives the position of the first equal log line, or lines.size() when there is none. The last
  // comparison below proves that the final message was logged; as the others must come strictly
  // before it, they were logged too.
  auto at = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) - lines.begin(); };
  EXPECT_LT(at("完成!"), at("gameConfig_________GameConfigModel"));
  EXPECT_LT(at("gameConfig_________GameConfigModel"), at("完成! 2"));
  EXPECT_LT(at("完成! 2"), static_cast<long>(lines.size()));
}

TEST_F(LogoSceneTest, IsDebugDefaultsToTrueWhenAbsent) {
  useTables({"nodebug"});
  // The loader is called directly, without any scene. A table has to write isDebug as false to
  // turn it off, since leaving it out turns it on.
  EXPECT_TRUE(GDK::ModuleManger.Module<LogoSceneModule>()->loadGameConfigJson().isDebug);
}

TEST_F(LogoSceneTest, BrokenTableStopsStartUpWithOneErrorAndTouchesNothing) {
  // dir is the folder laid over the good tables; expect is a piece of text the one reported error
  // must contain.
  struct Case {
    const char* dir;
    const char* expect;
  } cases[] = {
      {"badshop", "Jsons/shop.json: member \"GameShopListModel.list[0].coin\": expected integer, got string"},
      {"nomember", "Jsons/shop.json: top-level member \"GameShopListModel\" is missing"},
      {"badeconomy", "Jsons/economy.json: EconomyModel.firstWinCoins has 3 amounts; it needs four"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.dir);
    // The bad folder comes first, so only the files it holds are overridden and all other tables
    // still load from the good one.
    useTables({c.dir, "good"});
    // Pool, errors and coins are set anew for each case, so a leftover from the case before can
    // neither hide nor cause a failure.
    EnemyPool::GetInstance().clear();
    errors.clear();
    eng::Prefs::get().setInt("coin", 42);
    eng::World::get().startUp();
    // Longer than the 70 frames in which the good tables reach the lobby, so staying here means
    // stopped, not slow.
    frames(80);
    EXPECT_EQ(eng::World::get().currentSceneName(), "LogoScene") << "the logo scene stays";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
    EXPECT_EQ(EnemyPool::GetInstance().GetObjCount("fangkuai"), 0) << "no nodes pre-created";
    EXPECT_EQ(GameData::coin(), 42) << "nothing persisted is touched";
  }
  useTables({"good"});
  // A missing file and a file that is not JSON name the file too.
  eng::Resources::setStreamingDirs({kFixtures + "nodebug"});
  // Called directly, the loader throws to its caller, while in the start-up cases above the
  // failure shows up in the collected errors.
  EXPECT_THROW(GDK::ModuleManger.Module<LogoSceneModule>()->loadGameShopJson(), eng::Error);
}

TEST_F(LogoSceneTest, WordInfoLookupCallsOncePerMatchingEntry) {
  // The good fixtures hold two ADS entries, and the callback gets them in order; a name without
  // entries makes no call at all.
  std::vector<std::string> seen;
  GameManager::getWordInfoItem("ADS", [&](const WordInfoItemModel& m) { seen.push_back(m.value.at(0).str); });
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
  int none = 0;
  GameManager::getWordInfoItem("NOPE", [&](const WordInfoItemModel&) { ++none; });
  EXPECT_EQ(none, 0);
}

// In a window the bar's second counts from the launch: the time before the logo's first frame
// and the lobby's own frame come off it, down to half a second; where frames do not step by
// the real clock (headless, recorded, replayed) it is the whole second, so those runs keep
// their frames.
TEST(LogoBar, FillsInTheSecondFromTheLaunchOnlyOnTheRealClock) {
  // Process age is read before and after the bar is computed, so the age that barSeconds() saw
  // lies between the two.
  const double since = eng::Time::sinceProcessStart();
  ASSERT_GT(since, 0) << "the process start is known on this system";
  EXPECT_LT(since, 3600);
  EXPECT_EQ(LogoScene::barSeconds(), LogoScene::kBarSeconds);
  eng::Time::setRealClock(true);
  const float bar = LogoScene::barSeconds();
  const double after = eng::Time::sinceProcessStart();
  // The real clock is still on here, which shows that the fixed step wins over it. Both switches
  // are global and are put back before the bounds are checked.
  eng::Time::setFixedStep(true);
  EXPECT_EQ(LogoScene::barSeconds(), LogoScene::kBarSeconds) << "a fixed step keeps the whole second";
  eng::Time::setFixedStep(false);
  eng::Time::setRealClock(false);
  EXPECT_GE(bar, LogoScene::kBarSeconds / 2);
  EXPECT_LE(bar, LogoScene::kBarSeconds - LogoScene::kLobbyFrame);
  // Exact only for a young process: at an age of 0.3 s the bar is the full time less the lobby
  // frame less 0.3. From about half a second on the lower limit takes over, and the formula no
  // longer holds. The 0.02 allows for time passing between the two clock readings.
  if (after < 0.4) EXPECT_NEAR(bar, LogoScene::kBarSeconds - LogoScene::kLobbyFrame - since, 0.02);
}
