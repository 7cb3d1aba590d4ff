// The game's event list (framework/event_id.h) against the views that listen: the real game
// started from its logo scene and played into a level, every name its views listen to is on
// the list (or the framework's own button flag), with the handler type the list gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "framework/enemy_pool.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "framework/gdk_ids.h"
#include "framework/gdk_scene_manager.h"
#include "gameplay/balls.h"
#include "gameplay/gp_events.h"
#include "platform/platform_fixture.h"

namespace {

class EventIdTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    auto& physics = eng::Physics::install();
    physics.setLayerCollision(BallBox::kBallLayer, BallBox::kBallLayer, false);
    eng::Tween::install();
    content::registerAll();
  }

  /// What the views listen to now: name -> handler type.
  static std::map<std::string, std::string> heard() {
    std::map<std::string, std::string> out;
    for (const std::string& name : gdk_center::Instance().names())
      out[name] = gdk_center::Instance().signatureOf(name)->name;
    return out;
  }
  /// Checks `now` against the list and adds its names to `all`.
  static void checkAgainstTheList(const std::map<std::string, std::string>& now, std::set<std::string>& all) {
    std::map<std::string, std::string> listed;
    for (const auto& e : EventID::all()) listed[e.name] = e.handler;
    for (const auto& [name, handler] : now) {
      all.insert(name);
      if (name == "GDK_BUTTON_ENABLED") {
        EXPECT_EQ(handler, "Callback<bool>");
        continue;
      }
      auto it = listed.find(name);
      if (it == listed.end()) {
        ADD_FAILURE() << name << " is listened to but is not on the event list";
        continue;
      }
      EXPECT_EQ(handler, it->second) << name << ": the list and its listeners disagree";
    }
  }
};

}  // namespace

TEST_F(EventIdTest, TheGamesListenersHearNamesOfTheListWithItsHandlerTypes) {
  std::set<std::string> all;
  eng::World::get().startUp();  // the logo scene reads the tables and opens the lobby
  frames(150);
  ASSERT_EQ(eng::World::get().currentSceneName(), SceneID::START);
  checkAgainstTheList(heard(), all);

  gdk_scene_manager::loadScene(SceneID::PLAY);
  frames(120);
  ASSERT_EQ(eng::World::get().currentSceneName(), SceneID::PLAY);
  checkAgainstTheList(heard(), all);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The play screen's receivers are there, so the check above is not vacuous.
  for (const std::string* name :
       {&EventID::GAME_SHOOP_START,     &EventID::GAME_BALL_FORCE,    &EventID::BALLCHANGE,
        &EventID::GAME_PLAY_START,      &EventID::GAME_CREATE_BALL,   &EventID::GAME_ADD_BALL,
        &EventID::GAME_LIT_ADD_BALL,    &EventID::GAME_QUICKBG,       &EventID::GAME_BALL_NUM_CHANGE,
        &EventID::GAME_BALL_POS_CHANGE, &EventID::GAME_DAOJU_SHEXIAN, &EventID::CHOICE_GAME_BG,
        &EventID::SHOW_PLAY_MENU,       &EventID::GAME_WIN,           &EventID::GAME_OVER_DAOJU,
        &EventID::DOWNMENUE_LIMATE20,   &EventID::DOWNMENUE_ADDIRON5, &EventID::FUHUO_BOMB3,
        &EventID::GAME_ALLBALL_BACK,    &EventID::UPDATA_COIN,        &EventID::GAME_SHOOT_MOVE})
    EXPECT_TRUE(all.count(*name)) << *name << " has no listener in the game";
}
