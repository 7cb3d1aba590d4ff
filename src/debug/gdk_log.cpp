/*
 * Runs callbacks with their exceptions contained and measures time from a lazily started steady
 * clock.
 */
#include "debug/gdk_log.h"

#include <chrono>

namespace {
// The first caller fixes the start for good, so Tick returns about 0 if it comes first.
const std::chrono::steady_clock::time_point& safeCallStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}
}  // namespace

void gdk_safeCall::Call(const std::function<void()>& f, const std::function<void()>& fError) {
  (void)safeCallStart();
  runSafely(f, fError);
}

int64_t gdk_safeCall::Tick() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - safeCallStart())
      .count();
}

std::string gdk_safeCall::GetFunctionName(const std::string& con, gdk_source_location where) {
  return std::string(where.function_name()) + "------>>" + con;
}
