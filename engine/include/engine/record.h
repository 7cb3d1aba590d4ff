#pragma once
// Recording (--record FILE): the run's input written as an automation script, with the seed,
// that replays the same game frame for frame (`--script FILE`). Each frame's pointer events,
// keys and typed text go under an `at FRAME` line as they arrive, so the file holds the game
// up to its last input even when the run dies; the closing `at` line makes the replay last as
// long as the recorded run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pointer_event.h"

namespace eng {

class Recorder {
 public:
  /// Starts recording a run with that seed. With a file, every line is written to it at once;
  /// with an empty name the lines are only kept (inputText()). Returns false when the file
  /// cannot be written.
  static bool start(const std::string& file, std::uint64_t seed);
  static bool active();
  /// Ends the recording at frame `lastFrame` and closes the file.
  /// False when the file could not take every line (a full disk): the recording is not whole.
  static bool finish(long lastFrame);
  /// The recorded input lines so far (`at`, `down`, `move`, `up`, `key`, `type`), without the
  /// heading and the seed.
  static const std::string& inputText();

  /// Engine internal: a script command that changes the game ran in frame `frame`.
  static void command(long frame, const std::string& line);
  /// Engine internal: the input that frame `frame` handles, before the overlays take theirs.
  static void capture(long frame, const std::vector<PointerEvent>& pointer, const std::vector<std::string>& keys,
                      const std::string& text);
};

}  // namespace eng
