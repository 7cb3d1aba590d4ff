/*
 * Hands work from other threads to the main thread through a mutex-guarded queue, and counts
 * milliseconds from the first use of the shared state. Queued calls run through SafeCall, so one
 * that throws does not keep the next from running.
 */
#include "platform/sdk_debuger.h"

#include <chrono>

#include "engine/process_state.h"

namespace {
struct CommonState {
  std::mutex threadLock;
  std::deque<std::function<void()>> qThreadFunc;
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};
CommonState& common() {
  // Allocated once and never deleted, so the queue and its mutex stay usable during static
  // destruction.
  static CommonState* s = new CommonState;
  return *s;
}
}  // namespace

void Common::SafeCall(const std::function<void()>& f, const std::function<void()>& fError) { runSafely(f, fError); }

void Common::ChildThreadCall(std::function<void()> f) {
  std::lock_guard<std::mutex> lk(common().threadLock);
  common().qThreadFunc.push_back(std::move(f));
}

void Common::SendMessageByMainThread() {
  std::lock_guard<std::mutex> lk(common().threadLock);
  auto& q = common().qThreadFunc;
  // The limit spreads a backlog over frames: 12 queued calls run as 5, 5 and 2. An empty function
  // is skipped but still counts towards the 5.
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

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"sdk call queue", eng::ResetStage::Platform, eng::Lifetime::Process, [] { Common::clearQueue(); }});
}  // namespace
