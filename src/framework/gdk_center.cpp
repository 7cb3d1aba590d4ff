/*
 * Stores event handlers by name and calls them with type-erased arguments. The templates in the
 * header wrap each handler in a slot and pass a signature along with it; the code here compares
 * signatures before it adds, removes or calls anything. Misuse is reported through raise_, which
 * throws the error class of the owning center. Both centers share this logic but have separate
 * tables.
 */
#include "framework/gdk_center.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/number.h"
#include "engine/process_state.h"
#include "engine/trace.h"

// ---- argument types

std::string gdk_demangle(const char* mangled) {
  // __cxa_demangle returns a malloc'd buffer, or null on failure, so it is released with free,
  // which accepts null. On failure the mangled name is returned.
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out) ? out : mangled;
  std::free(out);
  return name;
}

nlohmann::json gdk_float_json(float v) {
  // JSON has no form for NaN or infinity, so these become null.
  if (!std::isfinite(v)) return nullptr;
  return eng::shortestDouble(v);
}

// No arguments give "Callback"; types named int and bool give "Callback<int, bool>". Only pointers
// to the types are kept, so they must outlive the signature.
gdk_event_signature gdk_event_signature::of(std::vector<const gdk_event_type*> args) {
  gdk_event_signature s;
  s.name = "Callback";
  if (!args.empty()) {
    s.name += "<";
    for (size_t i = 0; i < args.size(); ++i) s.name += (i ? ", " : "") + args[i]->name;
    s.name += ">";
  }
  // Moved last because the loop above still reads args.
  s.args = std::move(args);
  return s;
}

// Needs one pointer per argument type, in the same order. With no types, values is never read and
// may be null, as the no-argument dispatch passes it.
nlohmann::json gdk_event_signature::argsJson(const void* const* values) const {
  nlohmann::json a = nlohmann::json::array();
  for (size_t i = 0; i < args.size(); ++i) a.push_back(args[i]->toJson(values[i]));
  return a;
}

// ---- the table

size_t gdk_event_table::listenerCount(const std::string& eventType) const {
  auto it = myEventCallback.find(eventType);
  return it == myEventCallback.end() ? 0 : it->second.handlers.size();
}

const gdk_event_signature* gdk_event_table::signatureOf(const std::string& eventType) const {
  auto it = myEventCallback.find(eventType);
  return (it == myEventCallback.end() || it->second.handlers.empty()) ? nullptr : it->second.signature;
}

std::vector<std::string> gdk_event_table::names() const {
  std::vector<std::string> out;
  for (const auto& [name, chain] : myEventCallback)
    if (!chain.handlers.empty()) out.push_back(name);
  return out;
}

gdk_event_table::Chain& gdk_event_table::OnListenerAdding(const std::string& eventType,
                                                          const gdk_event_signature& sig) {
  // Creates an empty chain for a new name; addSlot then sets its signature and appends the
  // handler. A mismatch can only arise on a chain that already has handlers, and the throw leaves
  // that chain unchanged.
  Chain& chain = myEventCallback[eventType];
  if (!chain.handlers.empty() && !(*chain.signature == sig)) {
    std::string stored = chain.signature->name;
    raise_.listener("Attempting to add listener with inconsistent signature for event type " + eventType +
                    ". Current listeners have type " + stored + " and listener being added has type " + sig.name);
  }
  return chain;
}

void gdk_event_table::removeSlot(const std::string& eventType, const gdk_event_signature& sig,
                                 const gdk_handler_key& key) {
  auto it = myEventCallback.find(eventType);
  if (it == myEventCallback.end()) {
    raise_.listener("Attempting to remove listener for type \"" + eventType +
                    "\" but Messenger doesn't know about this event type.");
    return;
  }
  Chain& chain = it->second;
  // Must come before the signature test, since an empty chain may have a null signature.
  if (chain.handlers.empty()) {
    raise_.listener("Attempting to remove listener with for event type \"" + eventType +
                    "\" but current listener is null.");
    return;
  }
  if (!(*chain.signature == sig)) {
    raise_.listener("Attempting to remove listener with inconsistent signature for event type " + eventType +
                    ". Current listeners have type " + chain.signature->name + " and listener being removed has type " +
                    sig.name);
    return;
  }
  // Searches from the back: removing A from [A, B, A] leaves [A, B]. If no key matches, the chain
  // stays as it is and nothing is raised.
  for (auto h = chain.handlers.rbegin(); h != chain.handlers.rend(); ++h) {
    if ((*h)->key() == key) {
      // A reverse iterator's base() points one element further on, so stepping once first makes it
      // point at the match itself.
      chain.handlers.erase(std::next(h).base());
      break;
    }
  }
  // Dropping the empty chain also drops its signature, so the name can later be used with other
  // argument types. The chain reference is invalid after this.
  if (chain.handlers.empty()) myEventCallback.erase(it);
}

void gdk_event_table::dispatch(const std::string& eventType, const gdk_event_signature& sig, const void* const* args,
                               bool noArgument) {
  // Traced before the checks below, so a dispatch that raises or finds no listener still leaves
  // its line.
  if (eng::Trace::enabled()) {
    nlohmann::json line = {{"name", eventType}, {"args", sig.argsJson(args)}};
    if (!traceCenter_.empty()) line["center"] = traceCenter_;
    eng::Trace::write("event", std::move(line));
  }
  auto it = myEventCallback.find(eventType);
  if (it == myEventCallback.end() || it->second.handlers.empty()) {
    if (noArgument)
      raise_.broadcast("Broadcasting message \"" + eventType +
                       "\" but no listener found. Try marking the message with Messenger.MarkAsPermanent.");
    return;
  }
  // Slots cast the raw argument pointers to their own types without checking, so a mismatch must
  // never reach invoke.
  if (!(*it->second.signature == sig)) {
    raise_.broadcast("Broadcasting message \"" + eventType +
                     "\" but listeners have a different signature than the broadcaster.");
    return;
  }
  // The chain as it stands now: handlers may add or remove handlers while we call them.
  const std::vector<std::shared_ptr<const SlotBase>> handlers = it->second.handlers;
  // The copied list shares ownership of the slots, so a handler that removes itself is not freed
  // while it runs.
  for (const auto& h : handlers) h->invoke(args);
}

// ---- the two centers

gdk_center::gdk_center() : gdk_event_center("") {}

gdk_center& gdk_center::Instance() {
  // Never deleted, so destructors of static objects can still reach the center at exit.
  static gdk_center* instance = new gdk_center();  // lives until the process ends
  return *instance;
}

gdk_EventManager::gdk_EventManager() : gdk_event_center("gdk_EventManager") {}

gdk_EventManager& gdk_EventManager::Instance() {
  static gdk_EventManager* instance = new gdk_EventManager();
  return *instance;
}

namespace {
// Views remove their handlers in UnLoad; whatever is left (a module's, a tool's) goes here.
const bool kProcessState =
    eng::ProcessState::add({"event centers", eng::ResetStage::Framework, eng::Lifetime::Process, [] {
                              gdk_center::Instance().clearForTests();
                              gdk_EventManager::Instance().clearForTests();
                            }});
}  // namespace
