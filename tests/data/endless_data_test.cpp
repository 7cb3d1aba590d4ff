// The records of endless play and the daily challenge in the preference store.
#include <gtest/gtest.h>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "framework/json_record.h"
#include "support/engine_fixture.h"

namespace {
// Empties the preference store before each test, so no record or recording is carried over from
// another one.
class EndlessDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::get().deleteAll();
  }
};
}  // namespace

// Score and turns may come from different games. The 300-point game returns false, yet its 25
// turns replace the 10, so the record ends as 500 points and 25 turns.
TEST_F(EndlessDataTest, TheBestScoreAndTheMostTurnsAreKeptEachOnItsOwn) {
  EXPECT_EQ(EndlessData::endlessBest().score, 0);
  EXPECT_TRUE(EndlessData::keepEndless(500, 10));
  EXPECT_FALSE(EndlessData::keepEndless(300, 25)) << "more turns but a lower score is no new best";
  EXPECT_FALSE(EndlessData::keepEndless(500, 5)) << "an equal score is no new best";
  EXPECT_EQ(EndlessData::endlessBest().score, 500);
  EXPECT_EQ(EndlessData::endlessBest().turns, 25);
}

// Walks through more days than the history holds, then sets the date back both inside and before
// the kept days.
TEST_F(EndlessDataTest, OneScoredTryADayAndAClockSetBackNeverGivesASecond) {
  EXPECT_TRUE(EndlessData::beginDaily("2027-01-04"));
  EXPECT_FALSE(EndlessData::beginDaily("2027-01-04")) << "the day's try has begun";
  EndlessData::keepDaily("2027-01-04", 900, 14);
  EndlessData::keepDaily("2027-01-04", 100, 3);    // a later, lower report keeps the best
  EndlessData::keepDaily("2027-01-09", 5000, 99);  // no try of that day began: ignored
  // Eight more days after the 4th make nine. Seven are kept, the 6th to the 12th, so the 4th and
  // the 5th drop out. The zero pads the day to two digits, as in "2027-01-05".
  for (int d = 5; d <= 12; ++d)
    EXPECT_TRUE(EndlessData::beginDaily("2027-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d)));
  // Back to a day still in the history: its try has been played.
  EXPECT_FALSE(EndlessData::beginDaily("2027-01-12"));
  const auto history = EndlessData::dailyHistory();
  ASSERT_EQ(history.size(), EndlessData::kDailyKept);
  EXPECT_EQ(history.front().date, "2027-01-12") << "newest first";
  EXPECT_EQ(history.back().date, "2027-01-06");
  EXPECT_FALSE(EndlessData::daily("2027-01-04")) << "the oldest days leave the history";
  // A clock set back before the kept week scores nothing and pushes no kept day out.
  EXPECT_FALSE(EndlessData::beginDaily("2026-12-01"));
  EXPECT_EQ(EndlessData::dailyHistory().size(), EndlessData::kDailyKept);
}

TEST_F(EndlessDataTest, DamagedRecordsAreReportedAndReadAsNone) {
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"endlessBest", "{\"score\":1e300,\"turns\":3}"},
      {"endlessBest", "{\"score\":-5,\"turns\":3}"},
      {"endlessBest", "not json"},
  };
  for (const Case& c : cases) {
    eng::Prefs::get().setString(c.key, c.text);
    // Emptied for each case, so that the single error counted below belongs to this read.
    errors.clear();
    EXPECT_EQ(EndlessData::endlessBest().score, 0) << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
    // Reading must not repair or delete the damaged text; only a new record replaces it.
    EXPECT_EQ(eng::Prefs::get().getString(c.key), c.text) << "reading leaves the text as it was";
  }
  // A damaged history keeps its readable days, and a new best overwrites a damaged one.
  eng::Prefs::get().setString("dailyHistory",
                              "[{\"date\":\"2027-01-02\",\"score\":7,\"turns\":1},{\"date\":\"2027-02-30\",\"score\":1,"
                              "\"turns\":1},{\"date\":\"2027-01-01\",\"score\":3,");
  // Only the first day survives: 30 February does not exist, and the third entry breaks off before
  // its closing brace.
  EXPECT_EQ(jsonrec::toText(EndlessData::dailyHistory()), "[{\"date\":\"2027-01-02\",\"score\":7,\"turns\":1}]");
  // The damaged best reads as score 0, so 10 points are enough to beat it.
  EXPECT_TRUE(EndlessData::keepEndless(10, 1));
  EXPECT_EQ(EndlessData::endlessBest().score, 10);
}

TEST_F(EndlessDataTest, RecordingsAreKeptWithTheirRecordAndReplacedOnlyByABetterGame) {
  EXPECT_TRUE(EndlessData::keepEndless(500, 10, "game A"));
  // The 30 turns may count for the turns record, but the recording follows the score alone.
  EXPECT_FALSE(EndlessData::keepEndless(400, 30, "game B"));
  EXPECT_FALSE(EndlessData::keepEndless(500, 30, "game C")) << "an equal score is no better game";
  EXPECT_EQ(EndlessData::endlessReplay(), "game A");
  // A new best score with an empty recording: the score moves up to 501 while the older game stays
  // as the replay.
  EXPECT_TRUE(EndlessData::keepEndless(501, 2, ""));
  EXPECT_EQ(EndlessData::endlessReplay(), "game A") << "a game without a recording leaves the kept one";
  EXPECT_TRUE(EndlessData::keepEndless(900, 2, "game D"));
  EXPECT_EQ(EndlessData::endlessReplay(), "game D");

  // A day's recording goes with its scored try, and leaves with the day.
  EndlessData::keepDaily("2027-01-03", 50, 1, "no try began");
  EXPECT_EQ(EndlessData::dailyReplay("2027-01-03"), "");
  ASSERT_TRUE(EndlessData::beginDaily("2027-01-04"));
  // A score of 0 beats nothing, so this recording must be accepted because the day has none yet.
  EndlessData::keepDaily("2027-01-04", 0, 1, "day 4, a game of no score");
  EXPECT_EQ(EndlessData::dailyReplay("2027-01-04"), "day 4, a game of no score") << "the day's first recording";
  // Once a recording is there, an equal score no longer replaces it; 700 does, and the later 600
  // does not.
  EndlessData::keepDaily("2027-01-04", 0, 3, "day 4, as good");
  EndlessData::keepDaily("2027-01-04", 700, 9, "day 4, better");
  EndlessData::keepDaily("2027-01-04", 600, 12, "day 4, worse");
  EXPECT_EQ(EndlessData::dailyReplay("2027-01-04"), "day 4, better");
  // With the 4th these six days make seven, which just fills the history, so nothing is dropped
  // yet.
  for (int d = 5; d <= 10; ++d) {
    const std::string date = "2027-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
    ASSERT_TRUE(EndlessData::beginDaily(date));
    EndlessData::keepDaily(date, d, d, "day " + std::to_string(d));
  }
  EXPECT_EQ(EndlessData::dailyReplay("2027-01-04"), "day 4, better") << "seven days are kept";
  ASSERT_TRUE(EndlessData::beginDaily("2027-01-11"));
  // Looks for the key itself, because dailyReplay() gives an empty text for a day without a
  // recording and would not show that the entry was removed.
  EXPECT_FALSE(eng::Prefs::get().hasKey(EndlessData::dailyReplayKey("2027-01-04"))) << "the oldest day took it along";
  EXPECT_EQ(EndlessData::dailyReplay("2027-01-05"), "day 5");
  EXPECT_EQ(EndlessData::endlessReplay(), "game D") << "the days leave the endless game alone";
}
