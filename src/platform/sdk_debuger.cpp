#include "platform/sdk_debuger.h"

#include <atomic>
#include <chrono>
#include <map>

namespace {
struct DebugerState {
  std::mutex lock;
  std::map<int, Debuger::Subscriber> subs;
  int next = 1;
  std::atomic<int> level{static_cast<int>(Debuger::LogType::info)};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
// Never destroyed: components that unsubscribe may outlive static destruction order.
DebugerState& dbg() {
  static DebugerState* s = new DebugerState;
  return *s;
}

struct CommonState {
  std::mutex threadLock;
  std::deque<std::function<void()>> qThreadFunc;
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};
CommonState& common() {
  static CommonState* s = new CommonState;
  return *s;
}
}  // namespace

void Debuger::emit(LogType need, const char* method, const std::string& msg) {
  Common::SafeCall([&] {
    if (dbg().level.load() < static_cast<int>(need)) return;
    std::map<int, Subscriber> copy;
    {
      std::lock_guard<std::mutex> lk(dbg().lock);
      copy = dbg().subs;
    }
    for (auto& [id, fn] : copy) fn(method, msg);
  });
}

void Debuger::LogDebug(const std::string& msg) { emit(LogType::debug, "logDebug", msg); }
void Debuger::Log(const std::string& msg) { emit(LogType::info, "log", msg); }
void Debuger::LogWarning(const std::string& msg) { emit(LogType::warning, "logWarning", msg); }
void Debuger::LogError(const std::string& msg) { emit(LogType::error, "logError", msg); }
void Debuger::SetLogType(LogType level) { dbg().level = static_cast<int>(level); }
Debuger::LogType Debuger::logType() { return static_cast<LogType>(dbg().level.load()); }

int Debuger::subscribe(Subscriber fn) {
  std::lock_guard<std::mutex> lk(dbg().lock);
  int id = dbg().next++;
  dbg().subs[id] = std::move(fn);
  return id;
}

void Debuger::unsubscribe(int id) {
  std::lock_guard<std::mutex> lk(dbg().lock);
  dbg().subs.erase(id);
}

int64_t Debuger::Tick() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - dbg().start).count();
}

void Common::SafeCall(const std::function<void()>& f, const std::function<void()>& fError) {
  try {
    if (f) f();
  } catch (...) {
    if (fError) {
      try {
        fError();
      } catch (...) {
      }
    }
  }
}

void Common::ChildThreadCall(std::function<void()> f) {
  std::lock_guard<std::mutex> lk(common().threadLock);
  common().qThreadFunc.push_back(std::move(f));
}

void Common::SendMessageByMainThread() {
  std::lock_guard<std::mutex> lk(common().threadLock);
  auto& q = common().qThreadFunc;
  for (int i = 0; i < 5 && !q.empty(); ++i) {
    auto f = std::move(q.front());
    q.pop_front();
    if (f) SafeCall(f);
  }
}

int64_t Common::Tick() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - common()._start)
      .count();
}

void Common::clearQueue() {
  std::lock_guard<std::mutex> lk(common().threadLock);
  common().qThreadFunc.clear();
}
