#pragma once
// A levelled message hub and the safe-call wrapper both log sides share. A message passes when
// the hub's level is at least its own and goes to every subscriber as (method name, message):
// "logDebug", "log", "logWarning", "logError". Safe from any thread; a subscriber that throws
// never disturbs the sender. The framework's gdk_log (debug/gdk_log.h) and the SDK side's
// Debuger (platform/sdk_debuger.h) are one hub each, through LevelledLogFace.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/process_state.h"

/// Runs `f`; if it throws, runs `fError` when given. No exception leaves the call.
void runSafely(const std::function<void()>& f, const std::function<void()>& fError = nullptr);

class LevelledLog {
 public:
  enum class Level { error = 0, warning = 1, info = 2, debug = 3 };
  using Subscriber = std::function<void(const std::string& method, const std::string& msg)>;

  void logDebug(const std::string& msg) { emit(Level::debug, "logDebug", msg); }
  void log(const std::string& msg) { emit(Level::info, "log", msg); }
  void logWarning(const std::string& msg) { emit(Level::warning, "logWarning", msg); }
  void logError(const std::string& msg) { emit(Level::error, "logError", msg); }
  /// The current level; info until set.
  void setLevel(Level level) { level_ = static_cast<int>(level); }
  Level level() const { return static_cast<Level>(level_.load()); }
  /// Returns an id for unsubscribe().
  int subscribe(Subscriber fn);
  void unsubscribe(int id);
  /// Whole milliseconds since the hub was made.
  int64_t tick() const;
  /// Level back to info, no subscribers.
  void reset();

 private:
  void emit(Level need, const char* method, const std::string& msg);

  std::mutex lock_;
  std::map<int, Subscriber> subs_;
  int next_ = 1;
  std::atomic<int> level_{static_cast<int>(Level::info)};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// The static face of a logger class `Owner` on a hub of its own: each LogDebug, Log,
/// LogWarning and LogError passes `msg` on when the level is at least debug, info, warning or
/// error; subscribe returns an id for unsubscribe; Tick counts whole milliseconds since the
/// hub's first use.
template <class Owner>
class LevelledLogFace {
 public:
  using LogType = LevelledLog::Level;
  /// Subscribers receive (method name, message): "logDebug", "log", "logWarning", "logError".
  using Subscriber = LevelledLog::Subscriber;

  static void LogDebug(const std::string& msg) { hub().logDebug(msg); }
  static void Log(const std::string& msg) { hub().log(msg); }
  static void LogWarning(const std::string& msg) { hub().logWarning(msg); }
  static void LogError(const std::string& msg) { hub().logError(msg); }
  /// The level; info until set.
  static void SetLogType(LogType level) { hub().setLevel(level); }
  static int subscribe(Subscriber fn) { return hub().subscribe(std::move(fn)); }
  static void unsubscribe(int id) { hub().unsubscribe(id); }
  static int64_t Tick() { return hub().tick(); }

 protected:
  // Never destroyed: a component leaving from its destruction hook at exit finds it intact.
  // The hub lives in this header, so it registers its reset when it is made (Owner::kHubName
  // names it).
  static LevelledLog& hub() {
    static LevelledLog* h = [] {
      auto* made = new LevelledLog;
      eng::ProcessState::add(
          {Owner::kHubName, eng::ResetStage::Framework, eng::Lifetime::Process, [made] { made->reset(); }});
      return made;
    }();
    return *h;
  }
};
