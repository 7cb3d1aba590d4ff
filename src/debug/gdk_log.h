#pragma once
// The framework's levelled logger and safe-call wrapper. gdk_log hands each message that
// passes the current level to whoever subscribed; nothing in the game logs through it, it is
// there for development code. gdk_safeCall runs a call that must never throw.
// Both stand on framework/levelled_log.h, as do the SDK side's Debuger and Common.
#include <cstdint>
#include <functional>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <string>

#include "framework/levelled_log.h"

// Where a call comes from. clang 14 with this standard library has no std::source_location
// (the fuzzing build uses it); there the function's plain name stands in.
#if defined(__cpp_lib_source_location)
using gdk_source_location = std::source_location;
#else
struct gdk_source_location {
  const char* name = "";
  static gdk_source_location current(const char* fn = __builtin_FUNCTION()) { return {fn}; }
  const char* function_name() const { return name; }
};
#endif

/// A subscriber that throws never disturbs the caller.
class gdk_log : public LevelledLogFace<gdk_log> {
 public:
  static constexpr const char* kHubName = "debug log";
  static LogType mLogType() { return hub().level(); }
  /// Tests only: level back to info, no subscribers.
  static void resetForTests() { hub().reset(); }
};

class gdk_safeCall {
 public:
  /// Runs `f`; if it throws, runs `fError` when given. No exception leaves the call.
  static void Call(const std::function<void()>& f, const std::function<void()>& fError = nullptr);
  /// Whole milliseconds since the class was first used.
  static int64_t Tick();
  /// Names the caller: its function, "------>>" and `con` ("void Board::reset()------>>row 3").
  static std::string GetFunctionName(const std::string& con = "",
                                     gdk_source_location where = gdk_source_location::current());
};
