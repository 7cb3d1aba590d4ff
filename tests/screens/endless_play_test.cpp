// The endless play box on its own: the fixed frame step it asks for while a game is on.
#include "screens/endless_play.h"

#include <gtest/gtest.h>

#include "engine/time.h"
#include "support/engine_fixture.h"

namespace {

class EndlessBoxTest : public EngineTest {};

// A game kept frame by frame steps 1/60 s a frame in the window too, and only while its scene
// lasts, however the mode ended: ending it first (the game-over panel's way to the lobby) must
// not leave the lobby and the levels on the fixed step.
TEST_F(EndlessBoxTest, TheFixedFrameStepLastsAsLongAsTheGamesScene) {
  struct Case {
    const char* way;
    bool clearFirst;
  } cases[] = {{"the scene goes with the mode on", false}, {"the mode ends before the scene", true}};
  for (const Case& c : cases) {
    endless::select(endless::endlessFrom(5));
    eng::Node* n = scene().createChild("Root");
    n->addComponent<EndlessBox>();
    frames(1);
    EXPECT_TRUE(eng::Time::fixedStep()) << c.way;
    if (c.clearFirst) endless::clear();
    n->destroy();
    frames(1);
    EXPECT_FALSE(eng::Time::fixedStep()) << c.way;
    endless::clear();
  }
  // Outside endless play nothing changes.
  eng::Node* n = scene().createChild("Root");
  n->addComponent<EndlessBox>();
  frames(1);
  EXPECT_FALSE(eng::Time::fixedStep());
}

}  // namespace
