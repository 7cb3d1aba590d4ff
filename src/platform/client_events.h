#pragma once
// The platform components' own broadcast channel: plain components on the canvases (the
// advert service, the legal and settings panels and their buttons) raise a ClientEventType
// and every listener registered for it hears it at once, on the main thread.
//
//   EventManager::Instance().RegisterClientEventListener(ClientEventType::OpenSettingPanel, this);
//   EventManager::Instance().DispatchClientEvent(ClientEventType::OpenSettingPanel);
//
// A listener is forgotten by every list when it is destroyed, so a stale pointer is never
// called. Every dispatch writes a trace line {"kind": "client-event", "type": …, "args": [...]}.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/global_object.h"

enum class ClientEventType : std::int32_t {
  ReturnGame = 0,
  OpenEmailPanel = 1,
  OpenPrivacyPolicyPanel = 2,
  OpenSettingPanel = 3,
  HidenSetingBtn = 4,
  OpenUserAgreementPanel = 5,
  ShowSettingBtn = 6,
};

/// "OpenSettingPanel", or the number for a value outside the enumeration.
std::string clientEventName(ClientEventType type);

class IClientEventListener {
 public:
  IClientEventListener() = default;
  IClientEventListener(const IClientEventListener&) = delete;
  IClientEventListener& operator=(const IClientEventListener&) = delete;
  /// Unregisters this listener from every event.
  virtual ~IClientEventListener();
  /// Called for each dispatch of an event this listener registered for; `param` holds the
  /// values the raiser passed (the game always passes none).
  virtual void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) = 0;
  /// The listener's text form in log lines; the class name unless overridden.
  virtual std::string toString() const;
};

class EventManager : public GlobalObject<EventManager> {
 public:
  /// Adds `listener` to the list of `type`. A listener already in it is not added again and
  /// the log says "The listener(<listener>) has been registered for Client Event(<type>)."
  void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
  /// Removes the first occurrence of `listener`; unknown types and listeners are ignored.
  void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
  /// Calls every listener of `type`, from the last registered to the first. The listeners
  /// are the ones registered when the dispatch begins, less any unregistered meanwhile; a
  /// type without listeners does nothing.
  void DispatchClientEvent(ClientEventType type, const std::vector<std::any>& param = {});

  /// Number of listeners registered for `type`.
  size_t listenerCount(ClientEventType type) const;
  /// The manager if it was created (no creation), else nullptr.
  static EventManager* existing() { return _instance.get(); }
  /// Takes `listener` out of every list (its destructor does this).
  void forget(IClientEventListener* listener);

 private:
  friend class GlobalObject<EventManager>;
  EventManager() = default;
  bool isRegistered(ClientEventType type, const IClientEventListener* listener) const;

  /// Listeners by type, in registration order; a list exists once a type was registered.
  std::map<ClientEventType, std::vector<IClientEventListener*>> _clientEventListener;
};
