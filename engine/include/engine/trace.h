#pragma once
// The trace: JSON lines of what the game does, for tests and tools (--trace FILE).
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Trace {
 public:
  /// Starts writing to `file` (truncated). Every line is flushed at once.
  static void open(const std::string& file);
  /// Ends the trace; false when any line (or the end of the file) could not be written (a
  /// full disk, /dev/full): the trace is not whole.
  static bool close();
  static bool enabled();
  /// Writes {"frame": <frame>, "kind": kind, ...fields}. Does nothing when not enabled.
  static void write(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace eng
