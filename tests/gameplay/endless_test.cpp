// The rows of endless play and the daily challenge: what a seed gives, and that it gives the
// same on every run and machine.
#include "gameplay/endless.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/clock.h"
#include "framework/json_record.h"

namespace {

// The rows of turns 1..turns of a seed as one text (what a player meets, in order).
std::string rowsText(std::uint64_t seed, int turns) {
  endless::Generator g(seed);
  std::string out;
  for (int t = 1; t <= turns; ++t) out += jsonrec::toText(g.row(t, endless::kArrivalFileRow)) + "\n";
  return out;
}

std::uint64_t fnv(const std::string& text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

TEST(EndlessRowsTest, ASeedGivesTheSameRowsWhateverWasAskedBefore) {
  endless::Generator g(123);
  const auto turn40 = g.row(40, endless::kArrivalFileRow);
  for (int t = 1; t < 40; ++t) g.row(t, endless::kArrivalFileRow);
  EXPECT_EQ(jsonrec::toText(g.row(40, endless::kArrivalFileRow)), jsonrec::toText(turn40));
  EXPECT_NE(rowsText(123, 30), rowsText(124, 30));
}

// The daily board is fixed by the date alone: these figures are the same on every machine,
// compiler and standard library, so a change to the generator shows here first (and changes
// every day's board: a change players would notice).
TEST(EndlessRowsTest, TheDailyBoardOfADateIsFixed) {
  const eng::Date day{2027, 1, 4};
  EXPECT_EQ(endless::dailySeed(day), endless::dailySeed(eng::Clock::parseDate("2027-01-04")));
  EXPECT_NE(endless::dailySeed(day), endless::dailySeed({2027, 1, 5}));
  EXPECT_EQ(endless::dateSeed(day), 9890837869649478836ull) << "seed of 2027-01-04";
  EXPECT_EQ(fnv(rowsText(endless::dailySeed(day), 60)), 5444756537195463182ull) << "rows of 2027-01-04";
}

TEST(EndlessRowsTest, RowsAreFairAndGrowWithTheTurns) {
  const std::set<std::pair<int, int>> neverSinks{{1, 6}, {2, 4}};  // the fixed brick, the iron block
  for (std::uint64_t seed : {1ull, 77ull, 20270104ull}) {
    endless::Generator g(seed);
    std::set<int> kindsEarly, kindsLate;
    long earlyHits = 0, lateHits = 0;
    for (int t = 1; t <= 200; ++t) {
      const auto row = g.row(t, endless::kArrivalFileRow);
      ASSERT_LT(row.size(), 11u) << "turn " << t << ": a full row leaves no way through";
      std::set<int> cols;
      for (const DataItem& d : row) {
        EXPECT_EQ(level::row(d.ID), 11) << "turn " << t;
        EXPECT_TRUE(cols.insert(level::column(d.ID)).second) << "two cells in one column at turn " << t;
        EXPECT_FALSE(neverSinks.count({d.type, d.typeID})) << "turn " << t << " holds a cell that never sinks";
        EXPECT_LE(d.typeID, level::lastVariant(d.type));
        if (d.type != 2) {
          EXPECT_TRUE(d.num == t || d.num == 2 * t) << "turn " << t << " count " << d.num;
          (t <= 20 ? earlyHits : lateHits) += d.num;
          (t <= 5 ? kindsEarly : kindsLate).insert(d.type * 100 + d.typeID % (d.type == 3 ? 5 : 100));
        }
      }
    }
    EXPECT_GT(lateHits, 20 * earlyHits) << "counts rise with the turn";
    EXPECT_GT(kindsLate.size(), kindsEarly.size()) << "new kinds join as the game goes on";
    EXPECT_EQ(kindsEarly, (std::set<int>{100, 300})) << "the first turns hold plain and coloured squares only";
  }
}

TEST(EndlessRowsTest, TheStartRowIsTheTopShownRow) {
  for (const DataItem& d : endless::Generator(5).row(1, endless::kStartFileRow)) EXPECT_EQ(level::row(d.ID), 10);
}

TEST(EndlessRowsTest, EveryDailySeedPassesTheFairnessCheck) {
  // A year of days: the seed each date plays passes, and the search stops near the date's own.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 28; d += 3) {
      const eng::Date day{2027, m, d};
      const std::uint64_t seed = endless::dailySeed(day);
      EXPECT_TRUE(endless::fair(endless::Generator(seed))) << eng::Clock::format(day);
      EXPECT_LT(seed - endless::dateSeed(day), 64u) << eng::Clock::format(day);
    }
}

}  // namespace
