/*
 * Delivers typed client events to registered listeners. Registration adds a pointer to the list of
 * its event type, and a dispatch calls that list from the latest registered to the first. The
 * manager does not own the listeners; a listener's destructor takes it out of every list. With
 * tracing on, each dispatch is also written out with its arguments as JSON, even when nobody
 * listens.
 */
#include "platform/client_events.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/trace.h"
#include "framework/gdk_event_arg.h"

std::string clientEventName(ClientEventType type) {
  switch (type) {
    case ClientEventType::ReturnGame:
      return "ReturnGame";
    case ClientEventType::OpenEmailPanel:
      return "OpenEmailPanel";
    case ClientEventType::OpenPrivacyPolicyPanel:
      return "OpenPrivacyPolicyPanel";
    case ClientEventType::OpenSettingPanel:
      return "OpenSettingPanel";
    case ClientEventType::HidenSetingBtn:
      return "HidenSetingBtn";
    case ClientEventType::OpenUserAgreementPanel:
      return "OpenUserAgreementPanel";
    case ClientEventType::ShowSettingBtn:
      return "ShowSettingBtn";
  }
  // Reached only by a value outside the cases above, such as one cast from an integer; its number
  // then serves as the name.
  return std::to_string(static_cast<std::int32_t>(type));
}

IClientEventListener::~IClientEventListener() {
  // A pointer left in a list would let a later dispatch call a destroyed object. Without a manager
  // there is no list to leave.
  if (EventManager* m = EventManager::existing()) m->forget(this);
}

// typeid on the dereferenced pointer gives the derived class, so log lines name the concrete
// listener.
std::string IClientEventListener::toString() const { return gdk_demangle(typeid(*this).name()); }

namespace {

// any_cast matches the exact stored type without conversions, so a long, for example, passes every
// test and is traced as its type name in angle brackets.
nlohmann::json anyJson(const std::any& v) {
  if (auto p = std::any_cast<int>(&v)) return *p;
  if (auto p = std::any_cast<bool>(&v)) return *p;
  if (auto p = std::any_cast<float>(&v)) return gdk_float_json(*p);
  if (auto p = std::any_cast<double>(&v)) return *p;
  if (auto p = std::any_cast<std::string>(&v)) return *p;
  // A null C string is traced as an empty one, since building a std::string from null is
  // undefined.
  if (auto p = std::any_cast<const char*>(&v)) return std::string(*p ? *p : "");
  if (auto p = std::any_cast<eng::Vec2>(&v)) return gdk_event_arg<eng::Vec2>::toJson(*p);
  if (!v.has_value()) return nullptr;
  return "<" + gdk_demangle(v.type().name()) + ">";
}

}  // namespace

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
  if (!listener) return;
  auto& list = _clientEventListener[type];
  // Keeps each listener at most once per event type, so one dispatch cannot call it twice and
  // unregistering needs to erase only one entry.
  if (std::find(list.begin(), list.end(), listener) != list.end()) {
    eng::Log::info("The listener(" + listener->toString() + ") has been registered for Client Event(" +
                   clientEventName(type) + ").");
    return;
  }
  list.push_back(listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
  auto it = _clientEventListener.find(type);
  if (it == _clientEventListener.end()) return;
  auto& list = it->second;
  if (auto at = std::find(list.begin(), list.end(), listener); at != list.end()) list.erase(at);
}

void EventManager::DispatchClientEvent(ClientEventType type, const std::vector<std::any>& param) {
  if (eng::Trace::enabled()) {
    nlohmann::json args = nlohmann::json::array();
    for (const auto& p : param) args.push_back(anyJson(p));
    eng::Trace::write("client-event", {{"type", clientEventName(type)}, {"args", std::move(args)}});
  }
  auto it = _clientEventListener.find(type);
  if (it == _clientEventListener.end()) return;
  // Listeners may unregister (themselves or others) while we call them.
  const std::vector<IClientEventListener*> listeners = it->second;
  // The check looks in the live list, so a listener removed by an earlier handler is skipped
  // although the copy still holds its pointer. One added during the loop is not in the copy and
  // waits for the next dispatch.
  for (auto l = listeners.rbegin(); l != listeners.rend(); ++l)
    if (isRegistered(type, *l)) (*l)->OnClientEventHandler(type, param);
}

size_t EventManager::listenerCount(ClientEventType type) const {
  auto it = _clientEventListener.find(type);
  return it == _clientEventListener.end() ? 0 : it->second.size();
}

// One listener can be registered for several event types, so every list has to be searched.
void EventManager::forget(IClientEventListener* listener) {
  for (auto& [type, list] : _clientEventListener)
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

bool EventManager::isRegistered(ClientEventType type, const IClientEventListener* listener) const {
  auto it = _clientEventListener.find(type);
  return it != _clientEventListener.end() &&
         std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
}
