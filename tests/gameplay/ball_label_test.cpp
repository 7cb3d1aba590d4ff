// The ball-count label beside the muzzle.
#include "gameplay/balls.h"
#include "gameplay_fixture.h"

namespace {

// Ball count, ball position and background events are sent to a `BallNumBox`, and the text, place
// and colour of its label are read back straight after each one. The label sits on the same node
// as the box, so moving the node moves the text.
class BallLabelTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    eng::Node* n = scene().createChild("BallNumBox");
    box = n->addComponent<BallNumBox>();
    box->label = n->addComponent<eng::Text>();
    frames(1);
  }
  BallNumBox* box = nullptr;
};

TEST_F(BallLabelTest, CountsByKind) {
  gp::module<BallBoxModule>().curBallNums = 50;
  // Each list is {kind, count}. The steps run in order on one label and depend on each other: {2,
  // 48} changes nothing because a kind 3 came before it.
  struct Step {
    std::vector<int> list;
    std::string shown;
  } steps[] = {
      {{1, 50}, "x50"}, {{1, 60}, "x50+10"}, {{2, 49}, "x49"},
      {{3, 1}, "x1"},   {{2, 48}, "x1"},  // once balls are coming back the launch countdown no longer shows
      {{3, 50}, "x50"}, {{1, 0}, ""},
  };
  for (const Step& s : steps) {
    gp::send<std::vector<int>>(gp::ev::GAME_BALL_NUM_CHANGE, s.list);
    EXPECT_EQ(box->label->text(), s.shown) << s.list[0] << "," << s.list[1];
  }
}

TEST_F(BallLabelTest, FollowsTheMuzzleWithinTheScreen) {
  // x is held within -330 to 330, so -400 becomes -330 and 351 becomes 330, while y passes through
  // unchanged.
  for (auto [x, expected] : {std::pair{-400.f, -330.f}, {200.f, 200.f}, {351.f, 330.f}}) {
    gp::send<eng::Vec2>(gp::ev::GAME_BALL_POS_CHANGE, {x, -390});
    EXPECT_EQ(box->node()->worldPosition().x, expected) << x;
    EXPECT_EQ(box->node()->worldPosition().y, -390);
  }
  gp::send<int>(gp::ev::CHOICE_GAME_BG, 1);
  EXPECT_EQ(box->label->color(), (eng::Color{0, 0, 0, 1})) << "black on the light background";
  gp::send<int>(gp::ev::CHOICE_GAME_BG, 5);
  EXPECT_EQ(box->label->color(), (eng::Color{1, 1, 1, 1}));
}

}  // namespace
