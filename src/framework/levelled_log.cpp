/*
 * Delivers levelled messages to subscribers, with runSafely keeping their exceptions away from the
 * sender.
 */
#include "framework/levelled_log.h"

void runSafely(const std::function<void()>& f, const std::function<void()>& fError) {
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

int LevelledLog::subscribe(Subscriber fn) {
  std::lock_guard<std::mutex> lk(lock_);
  const int id = next_++;
  subs_[id] = std::move(fn);
  return id;
}

void LevelledLog::unsubscribe(int id) {
  std::lock_guard<std::mutex> lk(lock_);
  subs_.erase(id);
}

int64_t LevelledLog::tick() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

void LevelledLog::reset() {
  std::lock_guard<std::mutex> lk(lock_);
  // next_ is not rewound, so an id from before the reset cannot remove a later subscriber.
  subs_.clear();
  level_ = static_cast<int>(Level::info);
}

void LevelledLog::emit(Level need, const char* method, const std::string& msg) {
  runSafely([&] {
    // At level info (2) a warning (1) passes and a debug message (3) stops here.
    if (level_.load() < static_cast<int>(need)) return;
    // Calling the copy outside the lock lets a subscriber subscribe or unsubscribe without
    // deadlocking on the non-recursive mutex.
    std::map<int, Subscriber> copy;
    {
      std::lock_guard<std::mutex> lk(lock_);
      copy = subs_;
    }
    for (auto& [id, fn] : copy) fn(method, msg);
  });
}
