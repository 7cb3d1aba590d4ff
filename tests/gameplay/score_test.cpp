// The score box: the combo of a turn, the stars and the bar; the coin and star totals.
#include "data/game_manager.h"
#include "engine/prefs.h"
#include "items_fixture.h"

namespace {

class ScoreTest : public ItemsTest {
 protected:
  // The level is loaded first so that its thresholds of 100, 300 and 600 are there when the start
  // event goes out last. Its stage is empty, so points come only from the events a test sends.
  void SetUp() override {
    ItemsTest::SetUp();
    writeLevel(1, R"({"Level":"1","Star":[100,300,600],"Stage":[]})");
    ASSERT_TRUE(gp::module<EnemyBoxModule>().loadGameConfigJson(1).has_value());
    eng::Node* n = scene().createChild("ScoreBox");
    box = n->addComponent<ScoreBox>();
    box->text = n->createChild("Text")->addComponent<eng::Text>();
    eng::Node* bar = n->createChild("Bar");
    box->sbar = bar->addComponent<eng::ScrollBar>();
    box->sbar->handleRect = bar->createChild("Handle");
    for (int k = 0; k < 3; ++k) box->stars[k] = n->createChild("Star");
    frames(1);
    gp::send<int>(gp::ev::GAME_PLAY_START, 1);
  }
  // No brick is needed: each event stands for one cleared brick, and the k-th of a turn is worth
  // 10 * k.
  void clear(int bricks) {
    for (int i = 0; i < bricks; ++i) gp::send(gp::ev::GAME_SCORE_ADD);
  }
  // activeSelf adds 1 for a lit star and 0 for a dark one.
  int lit() const {
    int n = 0;
    for (auto* s : box->stars) n += s->activeSelf();
    return n;
  }
  ScoreBox* box = nullptr;
};

TEST_F(ScoreTest, LaterBricksOfATurnScoreMoreAndTheBarFollowsTheStars) {
  EXPECT_EQ(lit(), 0);
  clear(3);
  EXPECT_EQ(box->curScores, 60) << "10 + 20 + 30";
  EXPECT_EQ(box->text->text(), "60");
  // Below the first star the bar fills up to 0.23: 60 / 100 * 0.23 = 0.138.
  EXPECT_NEAR(box->sbar->size(), 0.138f, 1e-5);
  EXPECT_EQ(lit(), 0);
  clear(2);
  EXPECT_EQ(box->curScores, 150);
  EXPECT_EQ(lit(), 1);
  // Between the first and second star it runs from 0.23 to 0.85: 0.23 + 50 / 200 * 0.62 = 0.385.
  EXPECT_NEAR(box->sbar->size(), 0.385f, 1e-5);
  EXPECT_EQ(gp::module<ScoreBoxModule>().getStarLevel(), "1");
  clear(5);  // 60 + 70 + 80 + 90 + 100
  EXPECT_EQ(box->curScores, 550);
  EXPECT_EQ(lit(), 2);
  EXPECT_NEAR(box->sbar->size(), (550 - 300) / 300.0f * 0.15f + 0.85f, 1e-5);
  // The eleventh brick adds 110, which takes 550 to 660 and past the last threshold.
  clear(1);
  EXPECT_EQ(lit(), 3);
  EXPECT_FLOAT_EQ(box->sbar->size(), 1);
  EXPECT_EQ(gp::module<ScoreBoxModule>().getIntStarLevel(), 3);
  // A new level starts from nothing.
  gp::send<int>(gp::ev::GAME_PLAY_START, 1);
  EXPECT_EQ(box->curScores, 0);
  EXPECT_EQ(lit(), 0);
  EXPECT_FLOAT_EQ(box->sbar->size(), 0);
  EXPECT_EQ(gp::module<ScoreBoxModule>().getIntStarLevel(), 0);
}

TEST_F(ScoreTest, TheComboRestartsEveryTurn) {
  clear(2);
  // Only the combo goes back to its start; the 30 points already made stay.
  gp::send(gp::ev::GAME_SHOOP_START);
  clear(2);
  EXPECT_EQ(box->curScores, 60) << "30 + 30, not 100";
}

// A threshold of 0, or two equal ones, leaves a segment with no width to divide by. Such a segment
// counts as full, so the bar goes straight to its end: 0.23, 0.85 or 1.
TEST(ScoreBar, SegmentsAndEqualThresholds) {
  struct Case {
    int p, stars, s1, s2, s3;
    float size;
  } cases[] = {
      {60, 0, 100, 300, 600, 0.138f}, {150, 1, 100, 300, 600, 0.385f}, {450, 2, 100, 300, 600, 0.925f},
      {900, 3, 100, 300, 600, 1},     {0, 0, 0, 300, 600, 0.23f},  // no first threshold
      {100, 1, 100, 100, 600, 0.85f},                              // equal thresholds: the segment shows full
      {300, 2, 100, 300, 300, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScoreBox::barSize(c.p, c.stars, c.s1, c.s2, c.s3), c.size, 1e-5) << c.p << " with " << c.stars;
}

TEST_F(ScoreTest, CoinAndStarTotalsShowTheStoredValues) {
  // Stored totals outlive a test, so they are wiped to make the first reading 0.
  eng::Prefs::get().deleteAll();
  eng::Node* n = scene().createChild("Totals");
  auto* coins = n->createChild("Coins")->addComponent<DiamonBox>();
  auto* stars = n->createChild("Stars")->addComponent<StarBox>();
  coins->text = coins->node()->addComponent<eng::Text>();
  stars->text = stars->node()->addComponent<eng::Text>();
  coins->refresh();
  stars->refresh();
  EXPECT_EQ(coins->text->text(), "0");
  // refresh is not called again from here on, so the new totals must reach both boxes through the
  // adding itself.
  GameManager::addCoin(250);
  GameManager::addStar(3);
  EXPECT_EQ(coins->text->text(), "250");
  EXPECT_EQ(stars->text->text(), "3");
}

}  // namespace
