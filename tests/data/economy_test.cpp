// The economy: what a win pays (first wins, replays capped a day, the first three-star bonus),
// the table's checks, the shop's daily coins and the achievements, on a real store.
#include "data/economy.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/game_data.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/prefs.h"
#include "support/engine_fixture.h"

namespace {

// Starts each test from an empty store, a fixed calendar day and the default price table. The
// table is global and some tests change it, so it is put back here; the fixed day makes the daily
// limits depend only on the dates a test sets.
class EconomyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::get().deleteAll();
    eng::Clock::setToday({2027, 1, 4});
    GameData::economy = EconomyModel{};
  }
  /// Wins `level` (the newest unlocked when it equals the stored index) with `stars`.
  economy::WinResult win(int level, int stars, int bricks = 0) { return economy::recordWin(level, stars, bricks); }
};

}  // namespace

// Checks the pay rule on its arguments alone, without a store. The fields after the name are first
// win, stars now, best stars before, replay coins already paid today, then the expected coins and
// bonus. In the row cut to the day's rest, 57 of 60 are paid, so a replay worth 6 gives 3. The
// bonus needs three stars now and fewer before, and is counted apart from the cap.
TEST(EconomyRule, WhatAWinPays) {
  const EconomyModel m;  // first wins 10/20/30/40, replays 0/2/4/6 up to 60 a day, bonus 20
  struct Case {
    const char* what;
    bool first;
    int stars, best, replayToday;
    int coins, bonus;
  } cases[] = {
      {"first win, no star", true, 0, 0, 0, 10, 0},
      {"first win, two stars", true, 2, 0, 0, 30, 0},
      {"first win, three stars: the bonus too", true, 3, 0, 0, 40, 20},
      {"replay, one star", false, 1, 1, 0, 2, 0},
      {"replay improving to three stars: the bonus once", false, 3, 2, 0, 6, 20},
      {"replay of a three-star level: no bonus again", false, 3, 3, 0, 6, 0},
      {"replay cut to what is left of the day", false, 3, 3, 57, 3, 0},
      {"replay after the day's coins are paid", false, 3, 3, 60, 0, 0},
      {"the bonus is not capped", false, 3, 1, 60, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const economy::WinPay p = economy::winPay(m, c.first, c.stars, c.best, c.replayToday);
    EXPECT_EQ(p.coins, c.coins);
    EXPECT_EQ(p.bonus, c.bonus);
  }
}

// Each row damages a fresh default table in one place and names the text the error must contain,
// down to the member and its position.
TEST(EconomyRule, ABrokenTableIsOneErrorNamingTheMember) {
  struct Case {
    const char* expect;
    std::function<void(EconomyModel&)> spoil;
  } cases[] = {
      {"EconomyModel.firstWinCoins has 3 amounts",
       [](EconomyModel& m) {
         m.firstWinCoins = {1, 2, 3};
       }},
      {"EconomyModel.replayWinCoins[1] is -2",
       [](EconomyModel& m) {
         m.replayWinCoins = {0, -2, 4, 6};
       }},
      {"EconomyModel.toolPrices lists tool 5 0 times",
       [](EconomyModel& m) { m.toolPrices.erase(m.toolPrices.begin() + 2); }},
      {"EconomyModel.toolPrices lists tool 3 2 times",
       [](EconomyModel& m) {
         // The added price is valid in itself, so only the second entry for tool 3 is at fault.
         m.toolPrices.push_back({3, 10});
       }},
      {"EconomyModel.toolPrices[0].price is 0", [](EconomyModel& m) { m.toolPrices[0].price = 0; }},
      {"EconomyModel.revivePrices[1] is 0",
       [](EconomyModel& m) {
         m.revivePrices = {100, 0};
       }},
      {"EconomyModel.skins[0] needs exactly one of coins or stars",
       [](EconomyModel& m) {
         // Index 1 with both 100 coins and 10 stars as its price.
         m.skins = {{1, 100, 10}};
       }},
      {"EconomyModel.skins[1].index is 1",
       [](EconomyModel& m) {
         // Each skin has just one kind of price here, so the repeated index is the only fault; it
         // is reported at the second entry.
         m.skins = {{1, 100, 0}, {1, 0, 5}};
       }},
      {"EconomyModel.achievements[0].kind is \"coins\"",
       [](EconomyModel& m) {
         m.achievements = {{1, "coins", 5, 2, 10}};
       }},
      {"EconomyModel.achievements[0].rewardType is 1",
       [](EconomyModel& m) {
         m.achievements = {{1, "stars", 5, 1, 10}};
       }},
      {"EconomyModel.achievements[1].ID is 4",
       [](EconomyModel& m) {
         // The repeated ID is reported where it comes up again, at position 1.
         m.achievements = {{4, "stars", 5, 2, 10}, {4, "tools", 5, 2, 10}};
       }},
  };
  // The untouched table has to pass first, or the errors below might not come from the damage.
  EXPECT_NO_THROW(economy::check(EconomyModel{}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    EconomyModel m;
    c.spoil(m);
    try {
      economy::check(m);
      // Reached only when check() did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const eng::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

TEST_F(EconomyTest, AFirstWinPaysByItsStarsAndReplaysPayLittleAndOnlySoMuchADay) {
  GameData::setIndex(1);
  GameData::setCoin(5);
  // Three stars pay 40 and the first three-star bonus adds 20, so 5 coins become 65 and level 2 is
  // unlocked.
  auto r = win(1, 3);
  EXPECT_TRUE(r.pay.firstWin);
  EXPECT_EQ(r.pay.total(), 60);
  EXPECT_EQ(GameData::coin(), 65);
  EXPECT_EQ(GameData::index(), 2);
  EXPECT_EQ(GameData::stars(), 3);

  // Level 1 again and again: 6 a win until the day's 60 replay coins are paid, then nothing.
  int paid = 0;
  // Uncapped, 15 replays at 6 would pay 90. The tenth reaches 60 and the last five pay nothing; no
  // bonus comes, since the level already has three stars.
  for (int i = 0; i < 15; ++i) paid += win(1, 3).pay.total();
  EXPECT_EQ(paid, 60);
  EXPECT_EQ(GameData::coin(), 125);
  EXPECT_EQ(economy::replayCoinsToday(), 60);
  // A first win still pays in full on a day whose replay coins are spent.
  EXPECT_EQ(win(2, 1).pay.total(), 20);
  // The next calendar day pays replays again.
  eng::Clock::setToday({2027, 1, 5});
  // The count belongs to its day: a new date makes it read 0 without any win in between.
  EXPECT_EQ(economy::replayCoinsToday(), 0);
  EXPECT_EQ(win(1, 3).pay.total(), 6);
}

// The index stays at 150 and a win without stars adds none, so neither can tell the first win from
// the second. The win has to be remembered separately.
TEST_F(EconomyTest, TheLastLevelPaysItsFirstWinOnce) {
  GameData::setIndex(150);
  EXPECT_TRUE(win(150, 0).pay.firstWin);
  EXPECT_EQ(GameData::index(), 150) << "the last level unlocks nothing";
  EXPECT_FALSE(win(150, 0).pay.firstWin) << "a second win of it is a replay";
}

// Follows the current run as well as the best one. Levels 1, 2 and 3 make a run of 3, with the
// replay in between left out of the count.
TEST_F(EconomyTest, BricksAndTheThreeStarRunAreCountedWithTheWin) {
  GameData::setIndex(1);
  win(1, 3, 12);
  win(2, 3, 20);
  EXPECT_EQ(economy::bricksBroken(), 32);
  EXPECT_EQ(economy::threeStarBest(), 2);
  win(1, 3);  // a replay of a three-star level neither grows nor ends the run
  win(3, 3);
  EXPECT_EQ(economy::threeStarBest(), 3);
  win(4, 2);  // any other win ends it
  win(5, 3);
  // Level 5 starts again at 1. Had the two-star win not ended the run, the best would now be 4.
  EXPECT_EQ(economy::threeStarBest(), 3);
  economy::recordLoss();
  win(6, 3);
  win(7, 3);
  EXPECT_EQ(economy::threeStarBest(), 3);
  win(8, 3);
  win(9, 3);
  // Levels 6 to 9 make 4. Had the loss not ended the run, level 5 would count too and the best
  // would be 5.
  EXPECT_EQ(economy::threeStarBest(), 4);
}

// The second take on the same day returns 0 and leaves the coins alone: 10 + 30 = 40, then 70
// after the date moves on.
TEST_F(EconomyTest, TheShopsFreeCoinsComeOnceACalendarDay) {
  GameData::setCoin(10);
  EXPECT_TRUE(economy::shopFreeOpen());
  EXPECT_EQ(economy::takeShopFree(), 30);
  EXPECT_FALSE(economy::shopFreeOpen());
  EXPECT_EQ(economy::takeShopFree(), 0);
  EXPECT_EQ(GameData::coin(), 40);
  eng::Clock::setToday({2027, 1, 5});
  EXPECT_EQ(economy::takeShopFree(), 30);
  EXPECT_EQ(GameData::coin(), 70);
}

TEST_F(EconomyTest, AnAchievementIsClaimedOnceWhenReachedAndGrantsItsReward) {
  // The fields are ID, kind, goal, reward type and amount. Type 2 pays coins, while type 3 gives
  // the tool with id 3: the first row pays 50 coins at 5 stars, the second gives one such tool
  // after two uses.
  GameData::economy.achievements = {{1, "stars", 5, 2, 50}, {2, "tools", 2, 3, 1}, {3, "levels", 2, 2, 10}};
  // One star short of the goal, to test the edge.
  GameData::setStars(4);
  EXPECT_EQ(economy::claimable(), 0);
  EXPECT_FALSE(economy::claim(1)) << "not reached";
  EXPECT_EQ(GameData::coin(), 0);
  GameData::setStars(5);
  economy::countToolUse();
  economy::countToolUse();
  // The first two rows are reached; the levels row is not, so it does not count.
  EXPECT_EQ(economy::claimable(), 2);
  EXPECT_TRUE(economy::claim(1));
  EXPECT_FALSE(economy::claim(1)) << "once";
  EXPECT_TRUE(economy::claim(2));
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_EQ(GameData::toolCount(3), 1);
  EXPECT_TRUE(economy::claimed(1));
  EXPECT_TRUE(economy::claimed(2));
  EXPECT_FALSE(economy::claimed(3));
  EXPECT_FALSE(economy::claim(9)) << "not in the table";
  GameData::setIndex(3);  // levels 1 and 2 won
  EXPECT_EQ(economy::progress(GameData::economy.achievements[2]), 2);
  EXPECT_TRUE(economy::claim(3));
  // 50 from the stars row and 10 from the levels row; the tool reward added no coins.
  EXPECT_EQ(GameData::coin(), 60);
}

// A save from before the economy keeps its coins, stars and tools; the new counters start at 0,
// and a damaged counter (negative) reads as 0.
TEST_F(EconomyTest, ASaveFromBeforeKeepsEverythingAndTheNewCountersStartAtZero) {
  // Written straight to the preference keys, as a stored save would hold them, so the key names
  // and the tools' JSON form are tested too.
  eng::Prefs::get().setInt("coin", 420);
  eng::Prefs::get().setInt("stars", 40);
  eng::Prefs::get().setInt("index", 16);
  eng::Prefs::get().setString("toolsArray", R"([{"ID":3,"num":2}])");
  eng::Prefs::get().setInt("bricksBroken", -5);
  EXPECT_EQ(economy::bricksBroken(), 0);
  EXPECT_EQ(economy::toolsUsed(), 0);
  EXPECT_EQ(economy::replayCoinsToday(), 0);
  EXPECT_TRUE(economy::shopFreeOpen());
  // Level 16 equals the stored index, so this is a first win: two stars pay 30 coins, giving 450,
  // and raise the stars from 40 to 42.
  auto r = win(16, 2, 7);
  EXPECT_EQ(r.pay.total(), 30);
  EXPECT_EQ(GameData::coin(), 450);
  EXPECT_EQ(GameData::stars(), 42);
  EXPECT_EQ(GameData::toolCount(3), 2);
  // The count starts from the 0 that was read, not from the stored -5, which would give 2.
  EXPECT_EQ(economy::bricksBroken(), 7);
}
