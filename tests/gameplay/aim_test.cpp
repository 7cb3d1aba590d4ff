// Aiming: the angle bands, firing once per turn, and the dotted preview with its bounce.
#include <cmath>

#include "gameplay/ball_find_way.h"
#include "gameplay/muzzle.h"
#include "gameplay_fixture.h"

namespace {

class AimTest : public GameplayTest {
 protected:
  // The templates are registered and the nodes linked to each other before the first frame runs.
  // The two events at the end then open a turn, so each test starts ready to aim.
  void SetUp() override {
    GameplayTest::SetUp();
    auto& w = eng::World::get();
    w.registerTemplate("Prefabs/Game/aimDot", [](eng::Node& root) { root.addComponent<eng::Image>(); });
    w.registerTemplate("Prefabs/Game/aimGhost", [](eng::Node& root) { root.addComponent<eng::Image>(); });
    eng::Node* launcher = scene().createChild("BallBox");
    eng::Node* lines = launcher->createChild("LineManager");
    lm = lines->addComponent<LineManager>();
    lm->toppos = lines->createChild("toppos");
    // The top edge is put far above the board so that it does not interfere; the test that needs
    // it moves it down to 600.
    lm->toppos->setLocalPosition(0, 5000);
    lm->bottompos = lines->createChild("bottompos");
    // Dots below this height stay hidden. That is why dot 0, on the muzzle at height 0, is not
    // shown.
    lm->bottompos->setLocalPosition(0, 10);
    box = scene().createChild("MuzzuleBox")->addComponent<MuzzuleBox>();
    box->lineMgr = lm;
    box->tempGO = launcher->createChild("tempGO");
    // The force event carries the shot's vector, so the size of `shots` is the number of shots
    // fired.
    fired.on<eng::Vec2>(gp::ev::GAME_BALL_FORCE, [this](eng::Vec2 d) { shots.push_back(d); });
    log.listen(gp::ev::SHOW_PLAY_RECORD);
    frames(1);
    gp::send<int>(gp::ev::GAME_PLAY_START, 1);
    gp::send(gp::ev::GAME_SHOOP_START);
  }
  /// The world point at `deg` degrees above the horizontal, 300 units from the muzzle.
  static eng::Vec2 at(float deg) {
    const float a = deg * 3.14159265f / 180;
    return {300 * std::cos(a), 300 * std::sin(a)};
  }
  // `move` and `release` go through the events, while the test of a press calls the module
  // directly.
  void move(float deg) { gp::send<eng::Vec2>(gp::ev::GAME_SHOOT_MOVE, at(deg)); }
  void release() { gp::send(gp::ev::GAME_SHOOT_OUT); }
  // Only the dots are looked at; the ghost is a separate node.
  bool anyDotShown() const {
    for (int i = 0; i < lm->ballnums; ++i)
      if (lm->dot(i)->activeSelf()) return true;
    return false;
  }

  LineManager* lm = nullptr;
  MuzzuleBox* box = nullptr;
  gp::Listeners fired;
  std::vector<eng::Vec2> shots;
  EventLog log;
};

// The angle used by the aiming is 90 plus the degrees given to `move`: 0 gives 90, 5 gives 95 and
// 10 gives 100. So 10 is a valid aim, 5 falls in the band that keeps the last one, and 0 clears
// it.
TEST_F(AimTest, AngleBands) {
  move(0);  // level with the muzzle: theta = 90
  EXPECT_FALSE(box->curCanShoot);
  EXPECT_FALSE(anyDotShown());
  release();
  EXPECT_TRUE(shots.empty()) << "an aim level with the muzzle fires nothing";

  move(10);
  EXPECT_TRUE(box->curCanShoot);
  EXPECT_TRUE(anyDotShown());
  // The position is noted before the small move, so that the check after it shows the preview did
  // not shift at all.
  const eng::Vec2 dot5 = lm->dot(5)->localPosition().xy();
  move(5);  // 90 < theta <= 97 keeps the last valid aim and its preview
  EXPECT_TRUE(box->curCanShoot);
  EXPECT_EQ(lm->dot(5)->localPosition().xy(), dot5);
  release();
  ASSERT_EQ(shots.size(), 1u);
  // The shot leaves at 10 degrees, the last valid aim, and not at the 5 degrees of the latest
  // move.
  EXPECT_NEAR(std::atan2(shots[0].y, shots[0].x) * 180 / 3.14159265f, 10, 1e-3);
  EXPECT_FALSE(anyDotShown()) << "firing hides the preview";
  EXPECT_FALSE(gp::module<MuzzuleBoxModule>().isCanShoot);
  release();
  move(45);
  release();
  EXPECT_EQ(shots.size(), 1u) << "one shot per turn; later moves are ignored";
  EXPECT_EQ(log.count(gp::ev::SHOW_PLAY_RECORD), 1);
}

TEST_F(AimTest, ReleaseWithoutMoveFiresAtTheOldAimFromTheNewMuzzle) {
  move(30);
  release();
  // The new muzzle must be set before the start event, which opens the next turn.
  gp::module<BallFindWayModule>().shootPos = {100, 0};  // the recall chose a new muzzle
  gp::send(gp::ev::GAME_SHOOP_START);
  release();
  ASSERT_EQ(shots.size(), 2u);
  // What is kept is the point aimed at, not the direction. From (259.8, 150) the new muzzle at
  // (100, 0) is taken away, which leaves (159.8, 150), a flatter or steeper line depending on the
  // muzzle.
  EXPECT_EQ(shots[1], at(30) - eng::Vec2(100, 0));
}

TEST_F(AimTest, PreviewBouncesOnceOffTheRightWall) {
  move(45);
  // At 45 degrees the path reaches x = 351 after 351 × √2, about 496 units. With dots 25 apart,
  // dot 19 stands at 475, just short of it, and dot 20 would lie beyond. The preview goes on with
  // dot 22.
  for (int i : {20, 21}) EXPECT_FALSE(lm->dot(i)->activeSelf()) << "dot " << i;
  for (int i : {1, 19, 22, 30}) EXPECT_TRUE(lm->dot(i)->activeSelf()) << "dot " << i;
  ASSERT_TRUE(lm->ghost()->activeSelf());
  EXPECT_NEAR(lm->ghost()->localPosition().x, 351, 1e-3);
  EXPECT_NEAR(lm->ghost()->localPosition().y, 351, 1e-3);
  // Dot 22 is one spacing past the bounce: 25 / √2 is about 17.7, so it stands near (333.3,
  // 368.7).
  const eng::Vec2 d22 = lm->dot(22)->localPosition().xy();
  EXPECT_NEAR(d22.x, 351 - 25 / std::sqrt(2.f), 1e-3) << "up and to the left after the bounce";
  EXPECT_NEAR(d22.y, 351 + 25 / std::sqrt(2.f), 1e-3);
  EXPECT_FALSE(lm->dot(0)->activeSelf()) << "dot 0 sits on the muzzle, below the lowest visible height";
}

TEST_F(AimTest, PreviewStopsAtTheSecondWallAndAtTheTop) {
  // At 80 degrees the path has moved only about 106 units sideways when it reaches 600, so it
  // meets the top well before a side wall.
  lm->toppos->setLocalPosition(0, 600);
  move(80);  // steep: meets the top edge first, then nothing else within 60 dots
  ASSERT_TRUE(lm->ghost()->activeSelf());
  EXPECT_NEAR(lm->ghost()->localPosition().y, 600, 1e-3);
  int shownAfter = 0;
  for (int i = 0; i < lm->ballnums; ++i)
    if (lm->dot(i)->activeSelf() && lm->dot(i)->localPosition().y < 600) ++shownAfter;
  EXPECT_GT(shownAfter, 0);
  for (int i = 0; i < lm->ballnums; ++i) {
    eng::Vec2 p = lm->dot(i)->localPosition().xy();
    if (lm->dot(i)->activeSelf()) {
      EXPECT_TRUE(p.x > -360 && p.x < 360 && p.y < 600) << "dot " << i;
    }
  }
}

// A release fires only if its own press was accepted. Turning shooting back on between the two
// does not make up for the refused press.
TEST_F(AimTest, PressWhileShootingIsOffNeverFires) {
  auto& m = gp::module<MuzzuleBoxModule>();
  m.SetCanShoot(false);
  m.press();
  m.SetCanShoot(true);
  m.drag(at(40));
  m.release();
  EXPECT_TRUE(shots.empty());
  m.press();
  m.drag(at(40));
  m.release();
  EXPECT_EQ(shots.size(), 1u) << "a fresh press fires";
}

TEST(AimAngle, MeasuredFromStraightUp) {
  // The point aimed at comes first and the muzzle second. Straight up gives 180 and level gives
  // 90.
  EXPECT_NEAR(MuzzuleBox::aimAngle({0, 100}, {0, 0}), 180, 1e-3);
  EXPECT_NEAR(MuzzuleBox::aimAngle({100, 0}, {0, 0}), 90, 1e-3);
  // Two equal points have no direction; the result is exactly 0, which is outside the angles that
  // fire.
  EXPECT_EQ(MuzzuleBox::aimAngle({0, 0}, {0, 0}), 0);
}

}  // namespace
