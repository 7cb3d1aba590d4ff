#include "data/game_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "data/game_manager.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/prefs.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "framework/gdk_json_plus.h"
#include "framework/gdk_local_storage.h"
#include "support/engine_fixture.h"

namespace {
class GameDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Expected values such as level 1 and zero coins hold only on an empty store, so nothing from
    // an earlier test may remain.
    eng::Prefs::get().deleteAll();
  }
};
}  // namespace

TEST_F(GameDataTest, FreshStoreDefaultsAndReadingWritesNothing) {
  EXPECT_EQ(GameData::index(), 1);
  EXPECT_EQ(GameData::coin(), 0);
  EXPECT_EQ(GameData::stars(), 0);
  EXPECT_EQ(GameData::useBallIndex(), 0);
  EXPECT_EQ(GameData::levelNote(), "");
  EXPECT_FALSE(GameData::closeAD());
  EXPECT_TRUE(GameData::toolsList().empty());
  EXPECT_TRUE(GameGuideData::guideEndList().empty());
  EXPECT_FALSE(GameManager::GetSignDays().has_value()) << "nothing, not an empty list";
  // Must come after the getters above: a getter that stored its default on first use would leave
  // its key behind and fail here.
  for (const char* key : {"index", "coin", "stars", "curLight", "useBallIndex", "levelNote", "pifuballs", "toolsArray",
                          "dailyRecod", "dayLookAd", "closeAD", "guideEndList"})
    EXPECT_FALSE(eng::Prefs::get().hasKey(key)) << key;
}

TEST_F(GameDataTest, CoinsAndStarsBroadcastTheNewTotals) {
  GameData::setCoin(100);
  GameManager::addCoin(-30);  // nobody listens: the broadcast is dropped quietly
  EXPECT_EQ(GameData::coin(), 70);
  std::vector<int> seen;
  // The listener writes to the local list by reference, so it has to be removed before the test
  // returns.
  Callback<int> h(this, "coins", [&](const int& v) { seen.push_back(v); });
  gdk_center::Instance().AddEventListener(EventID::UPDATA_COIN, h);
  GameManager::addCoin(5);
  GameManager::addStar(3);
  // Only one event arrives, because 100 and 70 were set before the listener was added. It carries
  // the new total, 70 + 5 = 75, not the amount added.
  EXPECT_EQ(seen, (std::vector<int>{75}));
  EXPECT_EQ(GameData::stars(), 3);
  gdk_center::Instance().RemoveEventListener(EventID::UPDATA_COIN, h);
}

TEST_F(GameDataTest, SelectIndexNeverLowersProgress) {
  GameData::setIndex(8);
  // Choosing an older level moves the selection only: 5 is below 8, so the progress stays at 8.
  // Choosing 9 below raises both.
  GameData::setSelectIndex(5);
  EXPECT_EQ(GameData::index(), 8);
  EXPECT_EQ(GameData::selectIndex(), 5);
  GameData::setSelectIndex(9);
  EXPECT_EQ(GameData::index(), 9);
}

TEST_F(GameDataTest, CompactJsonTextsOfTheLists) {
  GameData::setLevelStars(1, 3);
  EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":3}]");
  GameData::setLevelStars(2, 1);
  // The setter overwrites the level's entry in place, even with fewer stars: level 1 drops from 3
  // to 2 and stays first. Keeping the best result is the work of recordWin.
  GameData::setLevelStars(1, 2);
  EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":2},{\"index\":2,\"stars\":1}]");
  GameData::addTool(3, 2);
  GameData::addTool(5, 1);
  GameData::addTool(3, 1);
  // Tool 3 was added twice, so its entry holds 2 + 1 = 3 and keeps its place before tool 5. The
  // comparison is on exact text, so key order and the absence of spaces count too.
  EXPECT_EQ(GameData::toolsArray(), "[{\"ID\":3,\"num\":3},{\"ID\":5,\"num\":1}]");
  GameData::addPifuBall(2);
  GameData::addPifuBall(5);
  GameData::addPifuBall(2);
  EXPECT_EQ(GameData::pifuballs(), "[2,5,2]") << "appended even when listed";
  // Skin 0 is owned although the list [2,5,2] does not hold it; other skins must be listed.
  EXPECT_TRUE(GameData::ownsSkin(0));
  EXPECT_TRUE(GameData::ownsSkin(5));
  EXPECT_FALSE(GameData::ownsSkin(4));
  GameManager::OnSignDay(1);
  GameManager::OnSignDay(1);
  auto days = GameManager::GetSignDays();
  ASSERT_TRUE(days.has_value());
  ASSERT_EQ(days->size(), 2u) << "the same day twice is stored twice";
  EXPECT_EQ((*days)[0], (*days)[1]);
  EXPECT_EQ(GameData::dailyRecod(), "[" + std::to_string((*days)[0]) + "," + std::to_string((*days)[0]) + "]");
}

TEST_F(GameDataTest, SignDaysAreTheFullDatesOfTheGamesCalendar) {
  for (const eng::Date& date : {eng::Date{2026, 2, 14}, eng::Date{2024, 12, 31}, eng::Date{2027, 1, 1}}) {
    eng::Clock::setToday(date);
    GameManager::OnSignDay(7);  // the argument is not what is stored
  }
  EXPECT_EQ(GameData::dailyRecod(), "[20260214,20241231,20270101]");
  EXPECT_EQ(GameData::lastSignDate(), 20270101) << "the latest date signed, whatever the order";
}

// An entry of the earlier record (a day of the year) stands for the latest date on or before
// today with that day of the year; anything that is neither that nor a real date stands for
// nothing.
TEST_F(GameDataTest, EntriesOfTheEarlierSignRecordReadAsTheirLatestDate) {
  const eng::Date today{2026, 2, 14};
  struct Case {
    int entry, date;
  } cases[] = {
      {45, 20260214},
      {44, 20260213},
      {46, 20250215},
      {1, 20260101},
      {365, 20251231},
      {366, 20241231},
      {20260214, 20260214},
      {20240229, 20240229},
      {20250229, 0},
      {20261301, 0},
      {0, 0},
      {367, 0},
      {-3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GameData::signDate(c.entry, today), c.date) << c.entry;
}

TEST_F(GameDataTest, GuideEndListText) {
  GameGuideData::setGuideEndList({3, 5});
  // Every number is followed by a comma, the last one included.
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "3,5,");
  EXPECT_EQ(GameGuideData::guideEndList(), (std::vector<int>{3, 5}));
  eng::Prefs::get().setString("guideEndList", "2,,7,");
  EXPECT_EQ(GameGuideData::guideEndList(), (std::vector<int>{2, 7})) << "empty pieces are skipped";
  GameGuideData::setGuideEndList({});
  EXPECT_EQ(eng::Prefs::get().getString("guideEndList"), "");
}

TEST_F(GameDataTest, DamagedStoredListsAreReportedOnceAndKeepTheirTrustworthyEntries) {
  struct Case {
    const char* key;
    const char* text;
    std::function<std::string()> read;
    const char* kept;
  } cases[] = {
      {"levelNote", "[{\"index\":1,\"stars\":2},{\"index\":2,",
       [] { return jsonrec::toText(GameData::levelNoteList()); }, "[{\"index\":1,\"stars\":2}]"},
      {"levelNote", "{\"index\":1}", [] { return jsonrec::toText(GameData::levelNoteList()); }, "[]"},
      {"levelNote", "[{\"index\":1,\"stars\":2},{\"index\":1,\"stars\":3},{\"index\":4,\"stars\":9}]",
       [] { return jsonrec::toText(GameData::levelNoteList()); }, "[{\"index\":1,\"stars\":2}]"},
      {"toolsArray", "[{\"ID\":\"three\",\"num\":1},{\"ID\":2,\"num\":4},{\"ID\":5,\"num\":-1}]",
       [] { return jsonrec::toText(GameData::toolsList()); }, "[{\"ID\":2,\"num\":4}]"},
      {"pifuballs", "[1,\"a\",3]", [] { return jsonrec::toText(GameData::pifuballsList()); }, "[1,3]"},
      // Skin 0 is never listed; no skin is numbered above a million.
      {"pifuballs", "[0,2,1000001,1000000]", [] { return jsonrec::toText(GameData::pifuballsList()); }, "[2,1000000]"},
      {"dailyRecod", "nope", [] { return jsonrec::toText(GameData::dailyRecodList()); }, "[]"},
      // One cycle is seven sign-ins; a day that is no date is dropped.
      {"dailyRecod", "[20260101,20260230,2,3,4,5,6,7,8]", [] { return jsonrec::toText(GameData::dailyRecodList()); },
       "[20260101,2,3,4,5,6,7]"},
      {"guideEndList", "4,x,5,", [] { return jsonrec::toText(GameGuideData::guideEndList()); }, "[4,5]"},
  };
  for (auto& c : cases) {
    eng::Prefs::get().setString(c.key, c.text);
    errors.clear();
    EXPECT_EQ(c.read(), c.kept) << c.key << " " << c.text;
    EXPECT_EQ(c.read(), c.kept) << c.key << " " << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.key << " " << c.text << ": reported once";
    EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
    EXPECT_EQ(eng::Prefs::get().getString(c.key), c.text) << "reading alone leaves the stored text as it was";
  }
}

TEST_F(GameDataTest, AWinAlwaysSavesOverADamagedRecordAndRewritesItWhole) {
  eng::Prefs::get().setString("levelNote", "[{\"index\":1,\"stars\":1},{oops");
  GameData::setIndex(2);
  GameData::setStars(1);
  // The result is the level's best before this win: 0, as level 2 had no record. The readable
  // entry of level 1 is kept, level 3 opens, and the star total goes from 1 to 1 + 3 = 4.
  EXPECT_EQ(GameManager::recordWin(2, 3), 0);
  EXPECT_EQ(GameData::index(), 3);
  EXPECT_EQ(GameData::stars(), 4);
  EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":1},{\"index\":2,\"stars\":3}]");
  EXPECT_EQ(errors.size(), 1u);

  // A win that beats nothing rewrites a damaged record too: it is not reported again.
  eng::Prefs::get().setString("levelNote", "[{\"index\":1,\"stars\":3},\":2,\"stars\":1}]");
  GameData::resetForTests();
  errors.clear();
  // Two stars do not beat the stored three, so the old best comes back and the entry stays. The
  // broken tail is still dropped from the stored text.
  EXPECT_EQ(GameManager::recordWin(1, 2), 3);
  EXPECT_EQ(GameData::levelNote(), "[{\"index\":1,\"stars\":3}]");
  GameData::resetForTests();
  GameData::levelNoteList();
  EXPECT_EQ(errors.size(), 1u) << "reported at the win only";
}

TEST_F(GameDataTest, AWinUnlocksKeepsTheBestStarsAndAddsOnlyTheGain) {
  std::vector<int> starEvents;
  Callback<int> h(this, "stars", [&](const int& v) { starEvents.push_back(v); });
  gdk_center::Instance().AddEventListener(EventID::UPDATA_STAR, h);
  // A win (level, stars, coins) and the state expected after it; best is the level's record before
  // the win. The rows share one save, so each builds on those above and their order matters.
  struct Case {
    int level, stars, coins;
    int best, index, starTotal, coin;
  } cases[] = {
      {1, 2, 0, 0, 2, 2, 0},                            // first win: unlocks level 2
      {1, 1, 0, 2, 2, 2, 0},                            // a worse replay changes nothing
      {1, 3, 10, 2, 2, 3, 10},                          // a better replay adds the difference; coins join
      {2, 3, 0, 0, 3, 6, 10},  {1, 3, 0, 3, 3, 6, 10},  // an old level does not move the newest one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameManager::recordWin(c.level, c.stars, c.coins), c.best) << c.level;
    EXPECT_EQ(GameData::index(), c.index);
    EXPECT_EQ(GameData::stars(), c.starTotal);
    EXPECT_EQ(GameData::coin(), c.coin);
  }
  EXPECT_EQ(GameData::levelStars(1), 3);
  EXPECT_EQ(GameData::levelStars(2), 3);
  // The totals grow by the gain over the old best: 0 + 2, then 2 + (3 - 2), then 3 + 3. The two
  // wins without a gain send nothing.
  EXPECT_EQ(starEvents, (std::vector<int>{2, 3, 6})) << "sent only when the total changed";
  gdk_center::Instance().RemoveEventListener(EventID::UPDATA_STAR, h);

  // The last level stays the newest one.
  GameData::setIndex(GameManager::getMaxLevelNum());
  GameManager::recordWin(GameManager::getMaxLevelNum(), 1);
  // Winning the last level must not unlock one beyond it.
  EXPECT_EQ(GameData::index(), GameManager::getMaxLevelNum());
}

// A child process wins level after level (each new level with one star, then its replay
// with three, ten coins a win) and is killed at random moments; every time the save holds
// whole wins only: the star total is the sum of the levels' best stars, and the unlocked
// level, the records and the coins all tell the same number of wins.
TEST_F(GameDataTest, KilledDuringWinsTheSaveHoldsWholeWinsOnly) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bv-wins-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "prefs.sqlite").string();
  const int kills = std::getenv("BV_KILL_LOOP") ? std::atoi(std::getenv("BV_KILL_LOOP")) : 12;
  // The longest a child plays before its kill, in ms (longer for a run with slowed fsync).
  const int window = std::getenv("BV_KILL_WINDOW_MS") ? std::max(3, std::atoi(std::getenv("BV_KILL_WINDOW_MS"))) : 40;
  std::mt19937 rng(1234);
  int totalWins = 0, lastWins = 0, restarts = 0;
  for (int round = 0; round < kills; ++round) {
    eng::Prefs::close();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::Prefs::open(file);
      for (;;) {
        const int newest = GameData::index();
        if (newest >= GameManager::getMaxLevelNum()) _exit(0);
        if (newest > 1 && GameData::levelStars(newest - 1) == 1)
          GameManager::recordWin(newest - 1, 3, 10);
        else
          GameManager::recordWin(newest, 1, 10);
      }
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(2000, window * 1000)(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    eng::Prefs::open(file);
    ASSERT_FALSE(eng::Prefs::get().inMemory());
    const int index = GameData::index();
    int sum = 0;
    for (const LevelNoteModel& n : GameData::levelNoteList()) sum += n.stars;
    ASSERT_EQ(GameData::stars(), sum) << "round " << round;
    // Levels below the newest one's predecessor were all replayed for three stars.
    const int wins = index == 1 ? 0 : 2 * (index - 2) + (GameData::levelStars(index - 1) == 3 ? 2 : 1);
    ASSERT_EQ(GameData::coin(), 10 * wins) << "round " << round;
    ASSERT_EQ(static_cast<int>(GameData::levelNoteList().size()), index - 1);
    ASSERT_GE(wins, lastWins) << "no committed win was lost";
    totalWins += wins - lastWins;
    lastWins = wins;
    ASSERT_TRUE(errors.empty()) << errors.front();
    if (index >= GameManager::getMaxLevelNum()) {
      // Every level won: the next child starts again on a fresh save, so every kill lands
      // in the middle of wins.
      eng::Prefs::close();
      fs::remove_all(dir);
      fs::create_directories(dir);
      lastWins = 0;
      ++restarts;
    }
  }
  eng::Prefs::close();
  fs::remove_all(dir);
  EXPECT_GT(totalWins, 0) << "the child made progress";
  std::printf("%d kills over %d committed wins (%d times every level won); no win lost or half saved\n", kills,
              totalWins, restarts);
}

// Two processes play on one save at once, each earning and spending coins and gaining tools
// (every one a read of the stored value and a write back): no change of either is lost.
TEST_F(GameDataTest, TwoProcessesOnOneSaveLoseNoChange) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("bv-two-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "prefs.sqlite").string();
  eng::Prefs::close();
  eng::Prefs::open(file);
  GameData::setCoin(0);
  eng::Prefs::close();
  // BV_TWO_PROCESS_ROUNDS=300 for the long run (600,000 coins in all).
  const int kRounds = std::getenv("BV_TWO_PROCESS_ROUNDS") ? std::atoi(std::getenv("BV_TWO_PROCESS_ROUNDS")) : 100;
  std::vector<pid_t> kids;
  for (int k = 0; k < 2; ++k) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      eng::Prefs::open(file);
      for (int i = 0; i < kRounds; ++i) {
        GameManager::addCoin(1001);
        if (!GameManager::spendCoin(1)) _exit(2);
        GameData::addTool(3, 1);
        GameData::addPifuBall(k + 1);
      }
      _exit(0);
    }
    kids.push_back(pid);
  }
  for (pid_t pid : kids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  eng::Prefs::open(file);
  EXPECT_EQ(GameData::coin(), 2 * 1000 * kRounds);
  std::printf("2 processes x %d rounds: %d of %d coins, %d of %d tools, %zu of %d skins stored\n", kRounds,
              GameData::coin(), 2 * 1000 * kRounds, GameData::toolCount(3), 2 * kRounds,
              GameData::pifuballsList().size(), 2 * kRounds);
  EXPECT_EQ(GameData::toolCount(3), 2 * kRounds);
  EXPECT_EQ(GameData::pifuballsList().size(), 2u * kRounds);
  eng::Prefs::close();
  fs::remove_all(dir);
}

TEST_F(GameDataTest, SpendingNeedsTheWholePriceAndTotalsNeverWrap) {
  GameData::setCoin(150);
  std::vector<int> seen;
  Callback<int> h(this, "coins", [&](const int& v) { seen.push_back(v); });
  gdk_center::Instance().AddEventListener(EventID::UPDATA_COIN, h);
  EXPECT_TRUE(GameManager::spendCoin(100));
  EXPECT_FALSE(GameManager::spendCoin(100)) << "50 left";
  EXPECT_FALSE(GameManager::spendCoin(-10)) << "a negative price pays nothing out";
  EXPECT_EQ(GameData::coin(), 50);
  EXPECT_EQ(seen, (std::vector<int>{50})) << "only a payment is broadcast";
  gdk_center::Instance().RemoveEventListener(EventID::UPDATA_COIN, h);
  GameData::setCoin(INT_MAX - 5);
  GameManager::addCoin(1000);
  EXPECT_EQ(GameData::coin(), INT_MAX);
  GameData::addTool(4, INT_MAX);
  GameData::addTool(4, 7);
  EXPECT_EQ(GameData::toolCount(4), INT_MAX);
  GameData::addTool(5, -3);
  EXPECT_EQ(GameData::toolCount(5), 0) << "a stock never goes below 0";
}

// The unlocked level is held to the levels there are where it is read and where it is
// written: a stored 999999999 (from any source) reads as the highest level, and writing a
// number above it stores the highest.
TEST_F(GameDataTest, TheUnlockedLevelIsHeldToTheLevelsThereAre) {
  struct Case {
    const char* what;
    int highest;  // 0: no level files' reader (the shipped 150)
    int stored, read;
  } cases[] = {
      {"shipped", 0, 999999999, 150},
      {"shipped, below", 0, 42, 42},
      {"zero", 0, 0, 0},
      {"negative", 0, -7, 0},
      {"edited up to 400", 400, 2147483647, 400},
      {"edited, within", 400, 321, 321},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.highest) GameData::setHighestLevelSource([h = c.highest] { return h; });
    eng::Prefs::get().setInt("index", c.stored);
    EXPECT_EQ(GameData::index(), c.read);
    GameData::setIndex(c.stored);
    EXPECT_EQ(eng::Prefs::get().getInt("index"), c.read) << "written held too";
    GameData::setSelectIndex(c.stored);
    EXPECT_EQ(eng::Prefs::get().getInt("index"), c.read) << "choosing a level";
    GameData::setHighestLevelSource(nullptr);
  }
  // Level records past the levels there are are no records.
  GameData::setLevelNote(R"([{"index":3,"stars":2},{"index":999999999,"stars":3}])");
  EXPECT_EQ(GameData::levelNoteList().size(), 1u);
  EXPECT_EQ(GameData::levelStars(999999999), 0);
}

// A stored list of 200,000 entries (or any length) is read in time that follows the entries
// a list can hold: the first 10,000 are looked at, the rest dropped with one report.
TEST_F(GameDataTest, AHugeStoredListIsCutToTheEntriesAListCanHold) {
  std::string text = "[";
  for (int i = 0; i < 200000; ++i)
    text += (i ? "," : "") + std::string(R"({"index":)") + std::to_string(i % 150 + 1) + R"(,"stars":1})";
  text += "]";
  GameData::setLevelNote(text);
  EXPECT_EQ(GameData::levelNoteList().size(), 150u) << "one record a level";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("200000 entries"), std::string::npos) << errors[0];
  GameManager::recordWin(1, 3);
  EXPECT_EQ(GameData::levelNoteList().size(), 150u);
  EXPECT_LT(GameData::levelNote().size(), 5000u) << "the win rewrote the list whole";

  errors.clear();
  std::string guides;
  for (int i = 0; i < 200000; ++i) guides += std::to_string(i) + ",";
  gdk_localStorage::setString("guideEndList", guides);
  EXPECT_EQ(GameGuideData::guideEndList().size(), 10000u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("more than 10000 entries"), std::string::npos) << errors[0];
}
