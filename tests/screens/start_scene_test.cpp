// The lobby's row of buttons: the play button's level and analytics, the level map, and the
// buttons whose screens this build does not have.
#include "screens/start_scene.h"

#include <gtest/gtest.h>

#include "screens/lobby_fixture.h"

namespace {

// Places the lobby's button row in a headless scene and calls its click handlers directly, then
// checks the scene, panels, log lines, analytics records and host calls that follow. Shipped level
// files and saved progress are set before the click, because the play button picks its level from
// both. Scene changes are given two frames before the result is read. Empty panels registered
// under the real panel paths show how the same buttons behave with and without a screen behind
// them.
struct ProbePanel : gdk_base_panel {};

class StartSceneTest : public LobbyTest {
 protected:
  // Adds a new row to the current scene on every call and runs one frame before handing it out, so
  // a test calls it once and keeps the pointer.
  LevelInfoBox* lobbyRow() {
    eng::Node* n = gdk_scene_manager::getScene()->createChild("LevelInfoBox");
    auto* box = n->addComponent<LevelInfoBox>();
    frames(1);
    return box;
  }
};

TEST_F(StartSceneTest, PlayStartsTheHighestUnlockedLevelAndSendsTheLevelEnteredRecord) {
  shipLevels(40);
  // Progress is within the 40 shipped levels, so level 37 is selected unchanged.
  GameData::setIndex(37);
  lobbyRow()->OnPlayClick();
  frames(2);
  EXPECT_EQ(GameData::selectIndex(), 37);
  EXPECT_EQ(sceneName(), SceneID::PLAY);
  ASSERT_FALSE(records().empty());
  EXPECT_EQ(records().back(), (Rec{"20000", "37"})) << "the level-entered record names level 37";
  EXPECT_TRUE(errors.empty());
}

TEST_F(StartSceneTest, PlayPastTheLastShippedLevelReplaysTheNewestOne) {
  shipLevels(30);
  // Progress exceeds the 30 shipped levels, so the selection is the smaller of the two, 30, while
  // the saved index must not be lowered with it.
  GameData::setIndex(37);
  lobbyRow()->OnPlayClick();
  frames(2);
  EXPECT_EQ(GameData::selectIndex(), 30) << "level 37 has no file: an empty board would be a free win";
  EXPECT_EQ(GameData::index(), 37) << "the progress stays";
}

TEST_F(StartSceneTest, LevelMapButtonLoadsTheMap) {
  lobbyRow()->OnLevelClick();
  frames(2);
  EXPECT_EQ(sceneName(), SceneID::SELECT);
  EXPECT_TRUE(records().empty()) << "no analytics on the way to the map";
}

TEST_F(StartSceneTest, BackFromALevelStartedInTheLobbyLandsOnTheLobbyNotOnTheStartUp) {
  eng::World::get().registerScene(SceneID::START, [](eng::Node& root) {
    root.createChild(SceneID::START)->addComponent<StartScene>();
    root.createChild("Canvas")->setSize({720, 1280});
  });
  // The start-up opens the lobby directly, leaving the scene history empty.
  gdk_scene_manager::sceneList.clear();
  // Goes through the world instead of gdk_scene_manager::loadScene, so the manager has not been
  // asked to load the lobby before the first trip to a level.
  eng::World::get().loadScene(SceneID::START);
  frames(2);
  // The second round starts from a lobby reached by going back, so a history entry left over or
  // lost by the first round would show up here.
  for (int round = 0; round < 2; ++round) {
    gdk_scene_manager::loadScene(SceneID::PLAY);
    frames(2);
    gdk_scene_manager::blackScene();
    frames(2);
    EXPECT_EQ(sceneName(), SceneID::START) << "round " << round;
  }
  // With two steps taken, going back must undo them one at a time: from the level to the map, then
  // from the map to the lobby.
  gdk_scene_manager::loadScene(SceneID::SELECT);
  frames(2);
  gdk_scene_manager::loadScene(SceneID::PLAY);
  frames(2);
  gdk_scene_manager::blackScene();
  frames(2);
  EXPECT_EQ(sceneName(), SceneID::SELECT);
  gdk_scene_manager::blackScene();
  frames(2);
  EXPECT_EQ(sceneName(), SceneID::START);
}

TEST_F(StartSceneTest, ButtonsWhoseScreenIsNotBuiltLogOneLineAndDoNothing) {
  struct Case {
    const char* button;
    // A pointer to the click handler lets one loop put every button through the same checks.
    void (LevelInfoBox::*click)();
    const std::string& path;
  } cases[] = {
      {"settings", &LevelInfoBox::OnSettingClick, PanelID::SETTING},
      {"daily", &LevelInfoBox::OnDailyClick, PanelID::DAYLY},
      {"skin store", &LevelInfoBox::OnStoreClick, PanelID::SHOP},
      {"coin shop", &LevelInfoBox::OnShopClick, PanelID::DIAMONDSHOP},
  };
  LevelInfoBox* box = lobbyRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Lines and host calls pile up over the test, so they are emptied for each button; the check
    // below expects exactly one warning.
    lines.clear();
    host->calls.clear();
    (box->*c.click)();
    // 90 frames of 1/60 s are 1.5 seconds, long enough for a delayed advert request to appear if
    // one had been scheduled.
    frames(90);  // past the sign-in advert's delay
    EXPECT_EQ(warnings(), std::vector<std::string>{"LevelInfoBox: " + c.path + " is not in this build yet"});
    EXPECT_TRUE(panels().empty());
    EXPECT_TRUE(host->codes().empty()) << "no banner, no advert";
    EXPECT_EQ(sceneName(), SceneID::START);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StartSceneTest, BuiltScreensOpenOnThePanelLayerWithTheBanner) {
  struct Case {
    const char* button;
    void (LevelInfoBox::*click)();
    const std::string& path;
    bool banner;
  } cases[] = {
      {"settings", &LevelInfoBox::OnSettingClick, PanelID::SETTING, false},
      {"daily", &LevelInfoBox::OnDailyClick, PanelID::DAYLY, true},
      {"skin store", &LevelInfoBox::OnStoreClick, PanelID::SHOP, true},
      {"coin shop", &LevelInfoBox::OnShopClick, PanelID::DIAMONDSHOP, false},
  };
  // Registering a template under a button's path is what makes its screen count as built. All four
  // are registered before any click.
  for (const Case& c : cases)
    eng::World::get().registerTemplate(c.path, [](eng::Node& root) { root.addComponent<ProbePanel>(); });
  LevelInfoBox* box = lobbyRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    host->calls.clear();
    (box->*c.click)();
    frames(1);
    ASSERT_EQ(panels().size(), 1u);
    // The panel node is named after the last part of its path. For a path without a slash, rfind
    // gives npos, and adding 1 wraps to 0, which keeps the whole name.
    EXPECT_EQ(panels()[0], c.path.substr(c.path.rfind('/') + 1));
    const auto codes = host->codes();
    // Code 4 is the banner request; buttons marked true must send it exactly once, not merely at
    // least once.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 4) == 1, c.banner) << "the banner request";
    // The newest child is the panel just opened. It is hidden and given half a second to go,
    // because the next round expects exactly one panel on the layer.
    gdk_game_manager::hidePanel(gdk_panelLayer::Instance().getNode()->children().back().get());
    frames(30);
  }
  // Warnings are not cleared inside the loop, so this covers all four buttons together.
  EXPECT_TRUE(warnings().empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
