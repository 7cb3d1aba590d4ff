#pragma once
// Automation scripts (--script FILE): one command per line, run on the game's own frame loop.
// `#` starts a comment. The engine knows seed, frames, wait, down, move, up, click, key,
// screenshot and quit; the game adds its own commands with Script::addCommand before the
// script is parsed. A line that cannot be parsed stops the run with exit code 2.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// What a command asks of the runner after it ran.
struct ScriptStep {
  /// Polled once per frame before the next command runs; the command is finished when it
  /// returns true. Empty means finished at once.
  std::function<bool()> until;
  /// Give up after this many seconds of game time (<= 0: never).
  float timeoutSeconds = 0;
  /// Message and exit code when the time runs out.
  std::string timeoutMessage;
  int timeoutExitCode = 3;
};

struct ScriptCommand {
  /// Number of arguments accepted.
  int minArgs = 0, maxArgs = 0;
  /// Checks the arguments at parse time; throws Error with a reason when they are bad.
  std::function<void(const std::vector<std::string>&)> validate;
  /// Runs the command.
  std::function<ScriptStep(const std::vector<std::string>&)> run;
  std::string usage;
  /// When true the last argument takes the rest of the line, spaces and all (JSON values).
  bool restOfLine = false;
  /// When true a recording (--record) writes the command as it runs, at its frame, so the
  /// replay does it again. Commands that only feed input (which is recorded as such), wait
  /// or report set it to false.
  bool recorded = true;
};

class Script {
 public:
  /// Adds or replaces a command.
  static void addCommand(const std::string& name, ScriptCommand cmd);
  /// Parses a whole script. On a bad line throws Error "script line N: <reason>: <line>".
  static void load(const std::string& file);
  static void loadText(const std::string& text, const std::string& name = "script");
  static bool active();
  /// The seed a `seed N` line at the top of the loaded script asks for.
  static std::optional<std::uint64_t> seed();
  /// Runs commands for this frame (engine internal, called at the start of each frame).
  static void tick();
  static void reset();

  /// Helpers for validators.
  static float parseFloat(const std::string& s);
  static int parseInt(const std::string& s);
};

}  // namespace eng
