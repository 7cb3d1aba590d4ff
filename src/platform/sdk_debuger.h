#pragma once
// The SDK side's levelled logger and safe-call wrapper, used by the second platform channel.
// Debuger hands each message to its subscribers (a hub of its own, framework/levelled_log.h);
// Common runs calls that must not throw and keeps the queue of calls handed to the main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "framework/levelled_log.h"

class Debuger : public LevelledLogFace<Debuger> {
 public:
  static constexpr const char* kHubName = "sdk debug log";
  static LogType logType() { return hub().level(); }
};

class Common {
 public:
  /// Runs `f`; if it throws, runs `fError` when given. No exception leaves the call.
  static void SafeCall(const std::function<void()>& f, const std::function<void()>& fError = nullptr);
  /// Appends `f` to the main-thread queue; any thread may call it.
  static void ChildThreadCall(std::function<void()> f);
  /// Runs up to 5 queued calls, oldest first (main thread, once per frame).
  static void SendMessageByMainThread();
  static int64_t Tick();
  /// Tests only: empty the queue.
  static void clearQueue();
};
