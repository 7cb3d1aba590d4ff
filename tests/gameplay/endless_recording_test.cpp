// Recordings of endless and daily games: what the writer gives reads back as the same game, and
// anything else is one clear error naming its line.
#include "gameplay/endless_recording.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clock.h"
#include "engine/error.h"

namespace {

using endless::RecordedStep;

// The frames must not go backwards from one call to the next. The text that comes out has 16
// lines: heading, result, start, seed, "at 400", mode, then the input grouped under one "at" line
// per frame, and "at 900". The line numbers in the damage test depend on this layout.
std::string sample(const endless::Run& run) {
  endless::RecordingWriter w;
  w.begin(run, 400, {250, "[{\"ID\":3,\"num\":2}]"});
  w.input(401, {}, {});  // a frame without input writes nothing
  w.input(402, {{eng::PointerEvent::Down, {12.5f, -300}}, {eng::PointerEvent::Move, {0.1f, 1e-5f}}}, {});
  w.input(405, {{eng::PointerEvent::Up, {-359.999f, 639.5f}}}, {"escape"});
  // The panel and the key that follows share frame 406, so they stand under a single "at" line in
  // the order of the calls.
  w.panel(406, endless::kRecordedPanel);
  w.input(406, {}, {"left shift"});
  return w.finish(900, 1234, 56);
}

TEST(EndlessRecordingTest, WhatIsWrittenReadsBackAsTheSameGame) {
  // The seed is the largest unsigned 64-bit number, which would be lost if it passed through a
  // signed integer or a double on the way.
  const std::string text = sample(endless::endlessFrom(18446744073709551615ull));
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(text.rfind("# ", 0), 0u) << text;
  EXPECT_NE(text.find(" recording: replay with "), std::string::npos) << "the heading the --record files carry";
  EXPECT_NE(
      text.find("\nseed 18446744073709551615\nat 400\nmode endless 18446744073709551615\nat 402\ndown 12.5 -300\n"),
      std::string::npos)
      << text;
  // Seven is the length of "at 900" with its line break.
  EXPECT_EQ(text.substr(text.size() - 7), "at 900\n") << "the last line is the game over's frame";

  const endless::Recording rec = endless::parseRecording(text);
  EXPECT_EQ(rec.run.kind, endless::Kind::Endless);
  EXPECT_EQ(rec.run.seed, 18446744073709551615ull);
  EXPECT_FALSE(rec.run.scored) << "a watched game is never scored";
  EXPECT_EQ(rec.startFrame, 400);
  EXPECT_EQ(rec.endFrame, 900);
  EXPECT_EQ(rec.score, 1234);
  EXPECT_EQ(rec.turns, 56);
  EXPECT_EQ(rec.start.coins, 250);
  EXPECT_EQ(rec.start.tools, "[{\"ID\":3,\"num\":2}]");
  struct Want {
    long frame;
    RecordedStep::Kind kind;
    float x, y;
    const char* text;
  } want[] = {
      {402, RecordedStep::Down, 12.5f, -300, ""},
      {402, RecordedStep::Move, 0.1f, 1e-5f, ""},
      {405, RecordedStep::Up, -359.999f, 639.5f, ""},
      {405, RecordedStep::Key, 0, 0, "escape"},
      {406, RecordedStep::Panel, 0, 0, "Prefabs/Panels/StopLayer"},
      {406, RecordedStep::Key, 0, 0, "left shift"},
  };
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(rec.steps.size(), std::size(want));
  for (size_t i = 0; i < rec.steps.size(); ++i) {
    EXPECT_EQ(rec.steps[i].frame, want[i].frame) << i;
    EXPECT_EQ(rec.steps[i].kind, want[i].kind) << i;
    // The comparison is exact. The file holds up to nine significant digits, such as 0.100000001
    // for 0.1f, and nine are enough to give back the same float.
    EXPECT_EQ(rec.steps[i].pos.x, want[i].x) << i << ": pointer positions come back to the bit";
    EXPECT_EQ(rec.steps[i].pos.y, want[i].y) << i;
    EXPECT_EQ(rec.steps[i].text, want[i].text) << i;
  }

  // A daily game is written by its date. The seed read back must equal the one worked out from
  // that date, and the game comes back unscored here too.
  const endless::Recording day = endless::parseRecording(sample(endless::daily(eng::Date{2027, 1, 4}, true)));
  EXPECT_EQ(day.run.kind, endless::Kind::Daily);
  EXPECT_EQ(day.run.date, "2027-01-04");
  EXPECT_EQ(day.run.seed, endless::dailySeed(eng::Date{2027, 1, 4}));
  EXPECT_FALSE(day.run.scored);
}

TEST(EndlessRecordingTest, ADamagedRecordingIsOneErrorNamingItsLine) {
  const std::string good = sample(endless::endlessFrom(7));
  // Each case damages one place in a good recording. If the text to replace is not found, the
  // check fails and `replace` then throws, so a change in the file format cannot turn a case into
  // an undamaged recording unnoticed.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {replaced("at 405\n", "at 399\n"), "recording line 10: a frame before the one above it"},
      {replaced("down 12.5 -300", "down 12.5"), "recording line 8: a pointer line without two numbers"},
      {replaced("down 12.5 -300", "down 12.5 nan"), "recording line 8: a pointer line without two numbers"},
      {replaced("down 12.5 -300", "click BtnBuy"), "recording line 8: \"click\" is not a line of a recorded game"},
      {replaced("panel Prefabs/Panels/StopLayer", "panel Prefabs/Panels/ShopLayer"),
       "recording line 14: a panel other than the pause panel"},
      {replaced("mode endless 7", "mode endless -7"), "recording line 6: a mode line other than"},
      {replaced("mode endless 7", "daily 2027-02-30"), "recording line 6:"},
      {replaced("mode endless 7\n", ""), "recording line 7: input before the game starts"},
      {replaced("mode endless 7\nat 402\ndown 12.5 -300\nmove 0.100000001 9.99999975e-06\nat 405\nup -359.998993 "
                "639.5\nkey escape\nat 406\npanel Prefabs/Panels/StopLayer\nkey left shift\n",
                ""),
       "recording: no \"mode endless SEED\" or \"daily DATE\" line"},
      {replaced("# endless game: score 1234, turns 56\n", ""), "recording: no result line"},
      {replaced("score 1234, turns 56", "score 1234"), "recording line 2: a result that is not two counts"},
      {replaced("tools [{\"ID\":3,\"num\":2}]", "tools {\"ID\":3}"), "recording line 3: a tool stock that is not"},
      {replaced("# start: coins 250, ", "# start: coins lots, "), "recording line 3: a start without a count"},
      {"", "recording: no \"mode endless SEED\""},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "recording line 1: \""},
  };
  for (const Case& c : cases) {
    try {
      endless::parseRecording(c.text);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "read without an error: " << c.error;
    } catch (const eng::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what() << "\nwanted: " << c.error;
    }
  }
}

}  // namespace
