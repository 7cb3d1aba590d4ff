#pragma once
// A recorded endless or daily game, kept to be watched again. The text is an automation script
// in the game's recording format (the one `--record` writes), so besides being watched in the
// game it replays from the command line on a fresh data folder:
//
//   # Brick Volley recording: replay with brickvolley --headless --script FILE
//   # endless game: score 1234, turns 56
//   # start: coins 300, tools [{"ID":3,"num":1}]
//   seed 987
//   at 412
//   mode endless 987            <- or "daily 2027-01-04"; the play scene opens at its frame's end
//   at 530
//   down 12.5 -300              <- the pointer, keys and the pause panel, frame by frame
//   move 40 -120
//   up 40 -120
//   at 9120                     <- the game over
//
// The frames are those of the run that played the game; a replay watched in the game shifts
// them to start where the watch starts. The two comment lines at the top carry the result (to
// check a watched replay against) and the coins and tool stock the game began with (a watch
// plays on a copy of the save that holds them, so paid revives and tools go as they went).
// A game replays the same only with the same frame times: endless play steps 1/60 s a frame
// (eng::Time::setFixedStep) and reseeds the random source from its seed when it starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "framework/gdk_ids.h"
#include "gameplay/endless.h"

namespace endless {

/// The coins and tool stock (the "toolsArray" JSON text) an endless game began with.
struct StartState {
  int coins = 0;
  std::string tools = "[]";
};

/// One recorded input of a frame.
struct RecordedStep {
  enum Kind { Down, Move, Up, Key, Panel };
  long frame = 0;
  Kind kind = Move;
  eng::Vec2 pos{};
  /// The key's name, or the panel's template path.
  std::string text;
};

/// A recording read back.
struct Recording {
  /// The game: its kind, seed and date (never scored: watching keeps nothing).
  Run run;
  StartState start;
  /// The frame of the mode line, at whose end the play scene opens, and the last frame.
  long startFrame = 0;
  long endFrame = 0;
  /// The result the game ended with.
  int score = 0;
  int turns = 0;
  /// In frame order.
  std::vector<RecordedStep> steps;
};

/// The panel a recording may open by itself (the pause panel, opened when the window went to
/// the background); no other panel is taken from a recording's text.
inline const std::string& kRecordedPanel = PanelID::STOPLAYER;

/// Writes the recording of one game as it is played.
class RecordingWriter {
 public:
  /// Starts a game: `frame` is the frame whose end opens the play scene.
  void begin(const Run& run, long frame, const StartState& start);
  bool active() const { return active_; }
  /// The pointer events and keys that frame `frame` handled (nothing is written for none).
  void input(long frame, const std::vector<eng::PointerEvent>& pointer, const std::vector<std::string>& keys);
  /// The pause panel opened without input (the window went to the background).
  void panel(long frame, const std::string& path);
  /// Ends the game at frame `frame` with that result and gives the whole recording.
  std::string finish(long frame, int score, int turns);
  /// Drops the game being written (it was left before its end).
  void abandon();
  /// The size of the input written so far, in bytes.
  size_t size() const { return body_.size(); }

 private:
  void at(long frame);
  bool active_ = false;
  Run run_;
  StartState start_;
  long startFrame_ = 0;
  long lastAt_ = -1;
  std::string body_;
};

/// Reads a recording made by RecordingWriter (or the same lines written by hand). Anything else
/// (an unknown command, a frame that goes back, a missing mode line or result) throws eng::Error
/// "recording line N: <reason>", or "recording: <reason>" for what is missing.
Recording parseRecording(const std::string& text);

}  // namespace endless
