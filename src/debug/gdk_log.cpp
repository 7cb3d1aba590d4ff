#include "debug/gdk_log.h"

#include <chrono>

namespace {
// Never destroyed: a component leaving from its destruction hook at exit finds it intact.
LevelledLog& hub() {
  static LevelledLog* h = new LevelledLog;
  return *h;
}

const std::chrono::steady_clock::time_point& safeCallStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}
}  // namespace

void gdk_log::LogDebug(const std::string& msg) { hub().logDebug(msg); }
void gdk_log::Log(const std::string& msg) { hub().log(msg); }
void gdk_log::LogWarning(const std::string& msg) { hub().logWarning(msg); }
void gdk_log::LogError(const std::string& msg) { hub().logError(msg); }
void gdk_log::SetLogType(LogType level) { hub().setLevel(level); }
gdk_log::LogType gdk_log::mLogType() { return hub().level(); }
int gdk_log::subscribe(Subscriber fn) { return hub().subscribe(std::move(fn)); }
void gdk_log::unsubscribe(int id) { hub().unsubscribe(id); }
int64_t gdk_log::Tick() { return hub().tick(); }
void gdk_log::resetForTests() { hub().reset(); }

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
