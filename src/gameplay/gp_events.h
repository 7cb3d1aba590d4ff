#pragma once
// The gameplay's door to the event center. Views hold a gp::Listeners: every handler they
// add through it goes away with it (UnLoad clears it, and so does its destructor), so a
// destroyed view never leaves a handler behind.
//
// Dispatch rules are those of the event center: handlers run in the order they were added,
// on a copy of the chain taken when the dispatch starts; a no-argument event sent while
// nobody listens raises an error at the send; a typed event with no listener is dropped.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/math.h"

namespace gp {

/// Event names used by the gameplay; each value equals its name.
namespace ev {
#define GP_EVENT(n) inline const std::string n = #n;
GP_EVENT(SHOW_PLAY_MENU)
GP_EVENT(SHOW_PLAY_SLIDER)
GP_EVENT(SHOW_PLAY_RECORD)
GP_EVENT(HIDE_PLAY_MENU)
GP_EVENT(SHOW_PLAY_DANGER)
GP_EVENT(HIDE_PLAY_DANGER)
GP_EVENT(CHOICE_GAME_BG)
GP_EVENT(GAME_PLAY_START)
GP_EVENT(GAME_CREATE_BALL)
GP_EVENT(GAME_ADD_BALL)
GP_EVENT(GAME_LIT_ADD_BALL)
GP_EVENT(GAME_BALL_FORCE)
GP_EVENT(GAME_SHOOP_START)
GP_EVENT(GAME_SCORE_ADD)
GP_EVENT(GAME_SHOOT_MOVE)
GP_EVENT(GAME_SHOOT_OUT)
GP_EVENT(GAME_SHOOT_CANCLE)
GP_EVENT(GAME_OVER_DAOJU)
GP_EVENT(GAME_OVER_END)
GP_EVENT(GAME_WIN)
GP_EVENT(BALLCHANGE)
GP_EVENT(DOWNMENUE_LIMATE20)
GP_EVENT(DOWNMENUE_LIMATELINE)
GP_EVENT(DOWNMENUE_ADDIRON5)
GP_EVENT(DOWNMENUE_ELIMATEEFF2)
GP_EVENT(FUHUO_BOMB3)
GP_EVENT(GAME_DAOJU_SHEXIAN)
GP_EVENT(GAME_ALLBALL_BACK)
GP_EVENT(GAME_QUICKBG)
GP_EVENT(GAME_BALL_NUM_CHANGE)
GP_EVENT(GAME_BALL_POS_CHANGE)
#undef GP_EVENT
}  // namespace ev

namespace detail {
struct Handler {
  std::type_index sig;
  std::shared_ptr<std::any> fn;  // holds std::function<void(A...)>
  const void* owner;
};
void add(const std::string& name, Handler h);
void removeOwner(const void* owner);
std::vector<Handler> chain(const std::string& name, bool& known);
void observe(const std::string& name);
[[noreturn]] void noListener(const std::string& name);
[[noreturn]] void badSignature(const std::string& name);
}  // namespace detail

/// Called with the name of every event sent, before its handlers run (automation, trace).
/// One observer at a time; an empty function removes it.
void setSendObserver(std::function<void(const std::string&)> fn);

/// Sends `name` with the given arguments to every handler of that event.
template <class... A>
void send(const std::string& name, const A&... args) {
  detail::observe(name);
  bool known = false;
  auto handlers = detail::chain(name, known);
  if (!known || handlers.empty()) {
    if constexpr (sizeof...(A) == 0) detail::noListener(name);
    return;
  }
  using Fn = std::function<void(A...)>;
  if (handlers.front().sig != std::type_index(typeid(Fn))) detail::badSignature(name);
  for (auto& h : handlers) std::any_cast<Fn&>(*h.fn)(args...);
}

/// Sends a no-argument event only when someone listens (for events whose receiver is
/// optional in some scenes, such as the score box).
inline void sendIfHeard(const std::string& name) {
  bool known = false;
  if (!detail::chain(name, known).empty()) send(name);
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
    using Fn = std::function<void(A...)>;
    detail::add(name, {std::type_index(typeid(Fn)), std::make_shared<std::any>(Fn(std::move(fn))), this});
  }
  void on(const std::string& name, std::function<void()> fn) { on<>(name, std::move(fn)); }
  void clear() { detail::removeOwner(this); }
};

/// Drops every handler (tests).
void resetEventsForTests();

}  // namespace gp
