#pragma once
// The engine log: every diagnostic line of the engine and the game goes through here.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// Returns "info", "warning" or "error".
const char* logLevelName(LogLevel level);

/// Process-wide log. Lines go to stderr (unless muted) and to every subscriber, in order.
/// Subscribers are called on the thread that logs; the game logs on the main thread only.
class Log {
 public:
  using Subscriber = std::function<void(LogLevel, const std::string&)>;
  static void info(const std::string& text);
  static void warning(const std::string& text);
  static void error(const std::string& text);
  static void write(LogLevel level, const std::string& text);

  /// Adds a subscriber; returns an id for unsubscribe().
  static int subscribe(Subscriber fn);
  static void unsubscribe(int id);
  /// Turns the stderr copy on or off (tests mute it to keep their output readable).
  static void setStderr(bool on);
};

}  // namespace eng
