#pragma once
// Event handlers: Callback<> (no argument), Callback<T> and Callback<T, T2>.
//
// A handler is a target and an operation, and two handlers are equal when both are equal,
// so a view removes in UnLoad exactly what it added in OnLoad by naming the same pair again:
//   OnLoad: gdk_game_manager::AddEventListener(EventID::GAME_WIN, this, &GameCtolBox::onWin);
//   UnLoad: gdk_game_manager::RemoveEventListener(EventID::GAME_WIN, this, &GameCtolBox::onWin);
// A lambda gets its identity from a target and a key of the caller's choosing:
//   Callback<int>(this, "coins", [this](int n) { show(n); })
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

/// What makes two handlers equal: the same target and the same operation.
class gdk_handler_key {
 public:
  gdk_handler_key() = default;
  template <class Op>
  gdk_handler_key(const void* target, Op op)
      : target_(target),
        opType_(typeid(Op)),
        op_(std::make_shared<const Op>(std::move(op))),
        equal_([](const void* a, const void* b) { return *static_cast<const Op*>(a) == *static_cast<const Op*>(b); }) {}

  bool operator==(const gdk_handler_key& o) const {
    if (target_ != o.target_ || opType_ != o.opType_) return false;
    if (!op_ || !o.op_) return op_ == o.op_;
    return equal_(op_.get(), o.op_.get());
  }
  const void* target() const { return target_; }

 private:
  const void* target_ = nullptr;
  std::type_index opType_ = typeid(void);
  std::shared_ptr<const void> op_;
  bool (*equal_)(const void*, const void*) = nullptr;
};

template <class... A>
class Callback {
  static_assert(sizeof...(A) <= 2, "event handlers take no, one or two arguments");
  static_assert((std::is_same_v<A, std::remove_cvref_t<A>> && ...),
                "name the argument types plainly: Callback<std::string>, not Callback<const std::string&>");

 public:
  using Fn = std::function<void(const A&...)>;

  /// A member operation of `target`; the parameters may be taken by value or by const reference.
  template <class O, class T, class... P>
  requires(std::is_base_of_v<T, O> && sizeof...(P) == sizeof...(A) &&
           (std::is_same_v<std::remove_cvref_t<P>, A> && ...)) Callback(O* target, void (T::*op)(P...))
      : key_(static_cast<const T*>(target), op),
        fn_([t = static_cast<T*>(target), op](const A&... a) { (t->*op)(a...); }) {}

  template <class O, class T, class... P>
  requires(std::is_base_of_v<T, O> && sizeof...(P) == sizeof...(A) &&
           (std::is_same_v<std::remove_cvref_t<P>, A> && ...)) Callback(O* target, void (T::*op)(P...) const)
      : key_(static_cast<const T*>(target), op),
        fn_([t = static_cast<const T*>(target), op](const A&... a) { (t->*op)(a...); }) {}

  /// A free or static function.
  template <class... P>
  requires(sizeof...(P) == sizeof...(A) && (std::is_same_v<std::remove_cvref_t<P>, A> && ...))
      Callback(void (*op)(P...))
      : key_(nullptr, op), fn_([op](const A&... a) { op(a...); }) {}

  /// Any callable; equal to another handler with the same target and key.
  Callback(const void* target, std::string key, Fn fn) : key_(target, std::move(key)), fn_(std::move(fn)) {}

  void operator()(const A&... a) const { fn_(a...); }
  bool operator==(const Callback& o) const { return key_ == o.key_; }
  const gdk_handler_key& key() const { return key_; }

 private:
  gdk_handler_key key_;
  Fn fn_;
};
