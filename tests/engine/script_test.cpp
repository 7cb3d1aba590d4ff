/*
 * Checks that script text is parsed with exact error messages and that its commands reach `Input`
 * at the right frame. Loading validates the text and throws `Error` for a bad line; an accepted
 * script is then played by the frame loop, so the tests advance frames and read the input state
 * afterwards.
 */
#include "engine/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/image.h"
#include "engine/input.h"
#include "support/engine_fixture.h"

using namespace eng;
using ScriptTest = EngineTest;

TEST_F(ScriptTest, BadLinesAreRejectedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"frames 2\nflap 3\n", "script line 2: unknown command \"flap\""},
      {"# comment\n\ndown 1\n", "script line 3: expected \"down X Y\""},
      {"frames many\n", "script line 1: \"many\" is not a whole number"},
      {"move 1 2 3\n", "script line 1: expected \"move X Y\""},
      {"wait -1\n", "script line 1: seconds must be >= 0"},
      {"wait nan\n", "script line 1: \"nan\" is not a finite number"},
      {"frames 1\nwait inf\n", "script line 2: \"inf\" is not a finite number"},
      {"wait 1e60\n", "script line 1: \"1e60\" is not a finite number"},
      {"move nan 3\n", "script line 1: \"nan\" is not a finite number"},
  };
  for (auto& c : cases) {
    try {
      Script::loadText(c.text);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

TEST_F(ScriptTest, PointerCommandsAndClickReachInput) {
  World::get().registerScene("S", [](Node& root) {
    Node* b = root.createChild("Btn");
    b->setSize({100, 50});
    b->setLocalPosition(40, -30);
  });
  World::get().startUp();
  Script::loadText("down 10 20  # press\nmove 11 21\nframes 1\nup 12 22\nclick Btn\n");
  std::vector<PointerEvent> seen;
  for (int i = 0; i < 5; ++i) {
    frames(1);
    // Gathered after every single frame. The total of five also proves that no event is still
    // listed a frame later, since it would be counted twice.
    for (auto& e : Input::pointerEvents()) seen.push_back(e);
  }
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].type, PointerEvent::Down);
  EXPECT_EQ(seen[0].pos, (Vec2{10, 20}));
  EXPECT_EQ(seen[1].type, PointerEvent::Move);
  EXPECT_EQ(seen[2].type, PointerEvent::Up);
  EXPECT_EQ(seen[3].type, PointerEvent::Down);
  EXPECT_EQ(seen[3].pos, (Vec2{40, -30})) << "click presses the centre of the node";
  EXPECT_EQ(seen[4].type, PointerEvent::Up);
  EXPECT_FALSE(Script::active());
}

TEST_F(ScriptTest, WaitCountsGameSecondsOnTheFrameLoop) {
  Script::loadText("wait 0.5\nkey space\n");
  int frame = 0;
  // The limit of 100 frames ends the loop if the key never arrives.
  while (!Input::keyPressed("space") && frame < 100) {
    frames(1);
    ++frame;
  }
  EXPECT_EQ(frame, 31) << "30 frames of waiting, the key arrives in the frame after";
}
