#pragma once
// The event center: one process-wide table from event name to the chain of handlers
// registered for it. Views of a scene talk to each other through it instead of holding
// references: they add their handlers in OnLoad and remove them in UnLoad.
//
// Rules every caller can rely on
// - All handlers of one name take the same argument types; adding or removing a handler of
//   other types raises ListenerException, dispatching other types raises BroadcastException.
// - A no-argument dispatch of a name nobody listens to raises BroadcastException; a typed
//   dispatch of such a name does nothing.
// - A dispatch calls the chain as it stood when the dispatch began: handlers added or removed
//   by a handler take effect from the next dispatch on. This is safe because views are only
//   destroyed at the end of the frame.
// - A handler that raises stops the dispatch; the error reaches the dispatcher.
// - Every dispatch writes a trace line {"kind": "event", "name": …, "args": [...]}.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "framework/gdk_callback.h"
#include "framework/gdk_event_arg.h"

/// The shared machinery of gdk_center and gdk_EventManager (each has its own table and its
/// own error classes).
class gdk_event_table {
 public:
  gdk_event_table(const gdk_event_table&) = delete;
  gdk_event_table& operator=(const gdk_event_table&) = delete;

  /// Appends `handler` to the chain of `eventType` (the same handler may be added twice).
  template <class... A>
  void AddEventListener(const std::string& eventType, const Callback<A...>& handler) {
    addSlot(eventType, std::make_shared<const Slot<A...>>(handler));
  }
  /// Removes the last copy of an equal handler; the name goes away with its last handler.
  template <class... A>
  void RemoveEventListener(const std::string& eventType, const Callback<A...>& handler) {
    removeSlot(eventType, gdk_signature_of<A...>(), handler.key());
  }
  /// Shorthands for a member operation: AddEventListener(name, this, &Box::onWin).
  template <class O, class T, class... P>
  void AddEventListener(const std::string& eventType, O* target, void (T::*op)(P...)) {
    AddEventListener(eventType, Callback<std::remove_cvref_t<P>...>(target, op));
  }
  template <class O, class T, class... P>
  void RemoveEventListener(const std::string& eventType, O* target, void (T::*op)(P...)) {
    RemoveEventListener(eventType, Callback<std::remove_cvref_t<P>...>(target, op));
  }
  template <class O, class T, class... P>
  void AddEventListener(const std::string& eventType, O* target, void (T::*op)(P...) const) {
    AddEventListener(eventType, Callback<std::remove_cvref_t<P>...>(target, op));
  }
  template <class O, class T, class... P>
  void RemoveEventListener(const std::string& eventType, O* target, void (T::*op)(P...) const) {
    RemoveEventListener(eventType, Callback<std::remove_cvref_t<P>...>(target, op));
  }

  /// Calls every no-argument handler of `eventType`; raises when nobody listens.
  void DispachEvent(const std::string& eventType) { dispatch(eventType, gdk_signature_of<>(), nullptr, true); }
  /// Calls every handler of `eventType` with `arg`; nobody listening is fine.
  /// A text literal travels as a std::string.
  template <class T>
  void DispachEvent(const std::string& eventType, const T& arg) {
    if constexpr (isText<T>) {
      DispachEvent(eventType, std::string(arg));
    } else {
      const void* args[] = {&arg};
      dispatch(eventType, gdk_signature_of<T>(), args, false);
    }
  }
  template <class T, class T2>
  void DispachEvent(const std::string& eventType, const T& arg, const T2& arg2) {
    if constexpr (isText<T>) {
      DispachEvent(eventType, std::string(arg), arg2);
    } else if constexpr (isText<T2>) {
      DispachEvent(eventType, arg, std::string(arg2));
    } else {
      const void* args[] = {&arg, &arg2};
      dispatch(eventType, gdk_signature_of<T, T2>(), args, false);
    }
  }

  /// Dispatch with erased arguments (the "emit" script command): `args[i]` points to a value
  /// of type `sig.args[i]`. Follows the rules of the typed dispatches.
  void dispatchErased(const std::string& eventType, const gdk_event_signature& sig, const void* const* args) {
    dispatch(eventType, sig, args, sig.args.empty());
  }

  /// Number of handlers of `eventType` (0 when the name is unknown).
  size_t listenerCount(const std::string& eventType) const;
  /// The argument types of the chain of `eventType`, or nullptr when nobody listens.
  const gdk_event_signature* signatureOf(const std::string& eventType) const;
  /// The names that have handlers, in name order.
  std::vector<std::string> names() const;
  /// Tests only: forgets every handler.
  void clearForTests() { myEventCallback.clear(); }

 protected:
  /// How the owning center raises its own error classes.
  struct Raisers {
    void (*broadcast)(const std::string& text);
    void (*listener)(const std::string& text);
  };
  gdk_event_table(Raisers raise, std::string traceCenter) : raise_(raise), traceCenter_(std::move(traceCenter)) {}

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
    virtual const gdk_handler_key& key() const = 0;
    virtual void invoke(const void* const* args) const = 0;
  };
  template <class T>
  static constexpr bool isText = (std::is_array_v<T> &&
                                  std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) ||
                                 std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

  template <class... A>
  struct Slot final : SlotBase {
    explicit Slot(Callback<A...> c) : cb(std::move(c)) {}
    const gdk_handler_key& key() const override { return cb.key(); }
    void invoke(const void* const* args) const override { call(args, std::index_sequence_for<A...>{}); }
    template <size_t... I>
    void call([[maybe_unused]] const void* const* args, std::index_sequence<I...>) const {
      cb(*static_cast<const A*>(args[I])...);
    }
    Callback<A...> cb;
  };
  struct Chain {
    const gdk_event_signature* signature = nullptr;
    std::vector<std::shared_ptr<const SlotBase>> handlers;
  };

  template <class... A>
  void addSlot(const std::string& eventType, std::shared_ptr<const Slot<A...>> slot) {
    Chain& chain = OnListenerAdding(eventType, gdk_signature_of<A...>());
    chain.signature = &gdk_signature_of<A...>();
    chain.handlers.push_back(std::move(slot));
  }
  Chain& OnListenerAdding(const std::string& eventType, const gdk_event_signature& sig);
  void removeSlot(const std::string& eventType, const gdk_event_signature& sig, const gdk_handler_key& key);
  void dispatch(const std::string& eventType, const gdk_event_signature& sig, const void* const* args, bool noArgument);

 protected:
  /// Event name -> handler chain; a name is present only while its chain is not empty.
  std::map<std::string, Chain> myEventCallback;

 private:
  Raisers raise_;
  std::string traceCenter_;
};

/// A center with error classes of its own, which its table raises (gdk_center's
/// ListenerException is not gdk_EventManager's).
template <class Center>
class gdk_event_center : public gdk_event_table {
 public:
  class BroadcastException : public eng::Error {
   public:
    using eng::Error::Error;
  };
  class ListenerException : public eng::Error {
   public:
    using eng::Error::Error;
  };

 protected:
  explicit gdk_event_center(std::string traceCenter)
      : gdk_event_table({[](const std::string& t) { throw BroadcastException(t); },
                         [](const std::string& t) { throw ListenerException(t); }},
                        std::move(traceCenter)) {}
};

/// The game's event center.
class gdk_center : public gdk_event_center<gdk_center> {
 public:
  /// Created on first use, never replaced.
  static gdk_center& Instance();

  /// Adds the "emit NAME [ARG]" automation command, which dispatches NAME on this center.
  /// ARG is JSON: a whole number is an int, another number a float, true/false a bool,
  /// "text" a string, two numbers [x, y] a Vec2, any other array a list. When the name has
  /// listeners, ARG is read as their argument type where it fits (3 as a float, [1, 2] as a
  /// list of int, [["a"], true] as two arguments, an object as a record added with
  /// addScriptArgType). The game calls this once at start-up, before the script is read.
  static void registerScriptCommands();
  /// "emit" sends the events of the game's list (EventID) and the names added here (events
  /// sent by name outside the list); any other name stops the script at parse.
  static void addScriptEventName(const std::string& name);

  /// Lets "emit" read T from JSON with nlohmann's from_json (records such as EnemyData).
  template <class T>
  static void addScriptArgType() {
    addScriptReader(gdk_event_type_of<T>(), [](const nlohmann::json& j) -> std::shared_ptr<const void> {
      return std::make_shared<const T>(j.get<T>());
    });
  }

 private:
  using Reader = std::shared_ptr<const void> (*)(const nlohmann::json&);
  static void addScriptReader(const gdk_event_type& type, Reader read);
  gdk_center();
};

/// The level editor's own event center, kept apart from gdk_center ("CHOOSE", "CHOOSETYPE",
/// "CHOOSECOLOR"). Its trace lines carry "center": "gdk_EventManager".
class gdk_EventManager : public gdk_event_center<gdk_EventManager> {
 public:
  static gdk_EventManager& Instance();

 private:
  gdk_EventManager();
};

/// The facade's event operations; each forwards its arguments unchanged to the same
/// operation of gdk_center::Instance() (every overload of it: a handler, a member operation,
/// no, one or two event arguments).
struct gdk_center_facade {
  template <class... X>
  static void AddEventListener(const std::string& eventType, X&&... handler) {
    gdk_center::Instance().AddEventListener(eventType, std::forward<X>(handler)...);
  }
  template <class... X>
  static void RemoveEventListener(const std::string& eventType, X&&... handler) {
    gdk_center::Instance().RemoveEventListener(eventType, std::forward<X>(handler)...);
  }
  template <class... X>
  static void DispachEvent(const std::string& eventType, const X&... args) {
    gdk_center::Instance().DispachEvent(eventType, args...);
  }
  /// Turns every framework button on or off: broadcasts "GDK_BUTTON_ENABLED" with `enabled`.
  static void setButtonEnabled(bool enabled) { DispachEvent(GDK_BUTTON_ENABLED, enabled); }

  /// The framework's own event: one bool, received by every framework button.
  static constexpr const char* GDK_BUTTON_ENABLED = "GDK_BUTTON_ENABLED";
};
