#include "debug/gdk_log.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace {
struct LogState {
  std::mutex lock;
  std::map<int, gdk_log::Subscriber> subs;
  int next = 1;
  std::atomic<int> level{static_cast<int>(gdk_log::LogType::info)};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
// Never destroyed: a component leaving from its destruction hook at exit finds it intact.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

const std::chrono::steady_clock::time_point& safeCallStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

void emit(gdk_log::LogType need, const char* method, const std::string& msg) {
  gdk_safeCall::Call([&] {
    if (state().level.load() < static_cast<int>(need)) return;
    std::map<int, gdk_log::Subscriber> copy;
    {
      std::lock_guard<std::mutex> lk(state().lock);
      copy = state().subs;
    }
    for (auto& [id, fn] : copy) fn(method, msg);
  });
}
}  // namespace

void gdk_log::LogDebug(const std::string& msg) { emit(LogType::debug, "logDebug", msg); }
void gdk_log::Log(const std::string& msg) { emit(LogType::info, "log", msg); }
void gdk_log::LogWarning(const std::string& msg) { emit(LogType::warning, "logWarning", msg); }
void gdk_log::LogError(const std::string& msg) { emit(LogType::error, "logError", msg); }
void gdk_log::SetLogType(LogType level) { state().level = static_cast<int>(level); }
gdk_log::LogType gdk_log::mLogType() { return static_cast<LogType>(state().level.load()); }

int gdk_log::subscribe(Subscriber fn) {
  std::lock_guard<std::mutex> lk(state().lock);
  int id = state().next++;
  state().subs[id] = std::move(fn);
  return id;
}

void gdk_log::unsubscribe(int id) {
  std::lock_guard<std::mutex> lk(state().lock);
  state().subs.erase(id);
}

int64_t gdk_log::Tick() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - state().start)
      .count();
}

void gdk_log::resetForTests() {
  std::lock_guard<std::mutex> lk(state().lock);
  state().subs.clear();
  state().level = static_cast<int>(LogType::info);
}

void gdk_safeCall::Call(const std::function<void()>& f, const std::function<void()>& fError) {
  (void)safeCallStart();
  try {
    if (f) f();
  } catch (...) {
    if (!fError) return;
    try {
      fError();
    } catch (...) {
    }
  }
}

int64_t gdk_safeCall::Tick() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - safeCallStart())
      .count();
}

std::string gdk_safeCall::GetFunctionName(const std::string& con, gdk_source_location where) {
  return std::string(where.function_name()) + "------>>" + con;
}
