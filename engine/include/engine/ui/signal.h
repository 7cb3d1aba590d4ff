#pragma once
// A list of listeners for a widget event (a button's click, a slider's new value).
#include <functional>
#include <utility>
#include <vector>

#include "engine/error.h"

namespace eng {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  /// Adds a listener; returns an id for remove(). Listeners run in the order they were added.
  int add(Fn fn) {
    list_.push_back({++next_, std::move(fn)});
    return next_;
  }
  void remove(int id) {
    for (auto it = list_.begin(); it != list_.end(); ++it)
      if (it->first == id) {
        list_.erase(it);
        return;
      }
  }
  void clear() { list_.clear(); }
  size_t size() const { return list_.size(); }
  /// Calls every listener through the error barrier; a listener may add or remove listeners
  /// (the change applies from the next invoke).
  void invoke(const char* where, Args... args) const {
    auto copy = list_;
    for (auto& entry : copy) {
      auto& fn = entry.second;  // not a structured binding: clang 14 cannot capture those
      if (fn) guardCall(where, [&] { fn(args...); });
    }
  }

 private:
  std::vector<std::pair<int, Fn>> list_;
  int next_ = 0;
};

}  // namespace eng
