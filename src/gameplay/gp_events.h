#pragma once
// The gameplay's door to the event center. Views hold a gp::Listeners: every handler they
// add through it is removed again by clear() (their UnLoad) or by its destructor, so a
// destroyed view never leaves a handler behind. Dispatch follows the event center's rules:
// a no-argument event nobody listens to raises at the send, a typed one is dropped.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"

namespace gp {

/// The gameplay names its events through gp::ev: the game's one event list (EventID).
using ev = ::EventID;

namespace detail {
void observe(const std::string& name);
}

/// Called with the name of every event the gameplay sends, before its handlers run (the
/// automation's `until`). One observer at a time; an empty function removes it.
void setSendObserver(std::function<void(const std::string&)> fn);

/// Sends `name` with the given arguments through the event center.
template <class... A>
void send(const std::string& name, const A&... args) {
  detail::observe(name);
  gdk_center::Instance().DispachEvent(name, args...);
}

/// Sends a no-argument event only when someone listens (for events whose receiver is
/// optional in some scenes, such as the score box).
inline void sendIfHeard(const std::string& name) {
  if (gdk_center::Instance().listenerCount(name) > 0) send(name);
}

/// The handlers one view added; they are removed together by clear() or the destructor.
class Listeners {
 public:
  Listeners() = default;
  Listeners(const Listeners&) = delete;
  Listeners& operator=(const Listeners&) = delete;
  ~Listeners() { clear(); }

  template <class... A>
  void on(const std::string& name, std::type_identity_t<std::function<void(A...)>> fn) {
    Callback<A...> cb(this, name + "#" + std::to_string(next_++), [fn](const A&... a) { fn(a...); });
    gdk_center::Instance().AddEventListener(name, cb);
    removers_.push_back([name, cb] { gdk_center::Instance().RemoveEventListener(name, cb); });
  }
  void on(const std::string& name, std::function<void()> fn) { on<>(name, std::move(fn)); }
  void clear();

 private:
  std::vector<std::function<void()>> removers_;
  int next_ = 0;
};

}  // namespace gp
