#pragma once
// The framework's scheduler of timed routines. A routine is a resumable procedure that
// yields waits; the scheduler advances every routine once per frame and measures waits in
// fixed passes of 0.02 s (single precision), not in real time, and not scaled by the game
// speed. So a "second" of the framework lasts 50 to 51 frames.
//
//   gdk_routine blink(eng::Node* n) {
//     co_yield std::make_shared<gdk_waitForSeconds>(0.5f);
//     n->setActive(false);
//   }
//   gdk_coroutine::Instance().StartCoroutine(std::make_shared<gdk_routine>(blink(node)));
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/node.h"

/// A wait a routine can yield: Tick() is called once per pass and says whether it is over.
class gdk_iWait {
 public:
  virtual ~gdk_iWait() = default;
  virtual bool Tick() = 0;
};

struct gdk_time {
  static constexpr float deltaTime = 0.02f;
  static constexpr int deltaMilliseconds = 20;
};

class gdk_waitForSeconds : public gdk_iWait {
 public:
  explicit gdk_waitForSeconds(float seconds) : _seconds(seconds) {}
  bool Tick() override {
    _seconds -= gdk_time::deltaTime;
    return _seconds <= 0;
  }
  float _seconds;
};

class gdk_waitForFrames : public gdk_iWait {
 public:
  explicit gdk_waitForFrames(int frames) : _frames(frames) {}
  bool Tick() override {
    _frames -= 1;
    return _frames <= 0;
  }
  int _frames;
};

using gdk_wait = std::shared_ptr<gdk_iWait>;

/// A resumable procedure: a C++ coroutine that co_yields waits (or nullptr for "next pass").
class gdk_routine {
 public:
  struct promise_type {
    gdk_wait current;
    std::exception_ptr error;
    gdk_routine get_return_object() { return gdk_routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(gdk_wait w) {
      current = std::move(w);
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  gdk_routine() = default;
  explicit gdk_routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  gdk_routine(gdk_routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  gdk_routine& operator=(gdk_routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  gdk_routine(const gdk_routine&) = delete;
  ~gdk_routine() {
    if (h_) h_.destroy();
  }

  /// Runs the routine up to its next yield: true when it yielded, false when it finished.
  /// An error raised inside the routine propagates from here.
  bool MoveNext();
  /// The value of the last yield (null before the first step or after a plain yield).
  gdk_wait Current() const { return h_ ? h_.promise().current : nullptr; }
  bool done() const { return !h_ || h_.done(); }

 private:
  std::coroutine_handle<promise_type> h_;
};

using gdk_routine_ptr = std::shared_ptr<gdk_routine>;

/// Drives the scheduler once per frame from the persistent "[coroutineNode]".
class gdk_coroutineComponent : public eng::Component {
 public:
  void update() override;
};

class gdk_coroutine {
 public:
  /// The scheduler; on first use it creates "[coroutineNode]", which survives scene loads.
  static gdk_coroutine& Instance();

  /// Appends the routine; nothing runs until the next pass.
  gdk_routine_ptr StartCoroutine(gdk_routine_ptr routine);
  gdk_routine_ptr StartCoroutine(gdk_routine&& routine) {
    return StartCoroutine(std::make_shared<gdk_routine>(std::move(routine)));
  }
  /// Removes the first entry holding that routine; an unknown routine is ignored.
  void StopCoroutine(const gdk_routine_ptr& routine);

  /// One scheduler pass: every routine listed at the start of the pass is visited once.
  void pass();

  std::vector<gdk_routine_ptr> coroutineList;
  gdk_coroutineComponent* coroutineComponent = nullptr;

  /// Tests only: drop every routine and the node.
  static void resetForTests();

 private:
  gdk_coroutine();
  std::vector<gdk_routine_ptr> failed_;
  eng::NodeRef node_;
};

/// Marks a node as still wanted by a delayed action: true while the node lives.
class gdk_valid : public eng::Component {
 public:
  bool isValid = false;
  void awake() override { isValid = true; }
  void onDestroy() override { isValid = false; }
};

class gdk_runTime {
 public:
  /// Calls `action` once after `delay` framework seconds. Marks item1/item2 (when given and
  /// alive) with a gdk_valid so the action can ask isValid() before touching them.
  static gdk_routine_ptr setTimeOut(std::function<void()> action, float delay, eng::Node* item1 = nullptr,
                                    eng::Node* item2 = nullptr);
  /// Calls `action` every `delay` framework seconds until clear().
  static gdk_routine_ptr setInterval(std::function<void()> action, float delay);
  static void clear(const gdk_routine_ptr& handle);
  /// True when the node exists, carries a gdk_valid, and that marker is set.
  static bool isValid(eng::Node* node);
};

struct gdk_coroutineAnimatorStruct {
  eng::Node* gameObject = nullptr;
  /// Receives the completion callback to call when the step's animation is over.
  std::function<void(std::function<void()>)> action;
  float await = 0.05f;
  bool isComplete = false;
  bool async = false;
};

class gdk_coroutineAnimators {
 public:
  /// Starts every step after its (accumulated) delay; calls `callback` when all completed.
  /// The accumulated delays are written back into the steps.
  static void playAnimators(std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>& steps,
                            std::function<void()> callback);
  static void playAnimators(std::vector<std::shared_ptr<gdk_coroutineAnimatorStruct>>& steps);
};
