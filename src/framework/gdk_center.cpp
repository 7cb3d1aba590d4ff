#include "framework/gdk_center.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/script.h"
#include "engine/trace.h"

// ---- argument types

std::string gdk_demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out) ? out : mangled;
  std::free(out);
  return name;
}

nlohmann::json gdk_float_json(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

gdk_event_signature gdk_event_signature::of(std::vector<const gdk_event_type*> args) {
  gdk_event_signature s;
  s.name = "Callback";
  if (!args.empty()) {
    s.name += "<";
    for (size_t i = 0; i < args.size(); ++i) s.name += (i ? ", " : "") + args[i]->name;
    s.name += ">";
  }
  s.args = std::move(args);
  return s;
}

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

gdk_event_table::Chain& gdk_event_table::OnListenerAdding(const std::string& eventType,
                                                          const gdk_event_signature& sig) {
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
  for (auto h = chain.handlers.rbegin(); h != chain.handlers.rend(); ++h) {
    if ((*h)->key() == key) {
      chain.handlers.erase(std::next(h).base());
      break;
    }
  }
  if (chain.handlers.empty()) myEventCallback.erase(it);
}

void gdk_event_table::dispatch(const std::string& eventType, const gdk_event_signature& sig, const void* const* args,
                               bool noArgument) {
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
  if (!(*it->second.signature == sig)) {
    raise_.broadcast("Broadcasting message \"" + eventType +
                     "\" but listeners have a different signature than the broadcaster.");
    return;
  }
  // The chain as it stands now: handlers may add or remove handlers while we call them.
  const std::vector<std::shared_ptr<const SlotBase>> handlers = it->second.handlers;
  for (const auto& h : handlers) h->invoke(args);
}

// ---- the two centers

gdk_center::gdk_center()
    : gdk_event_table({[](const std::string& t) { throw BroadcastException(t); },
                       [](const std::string& t) { throw ListenerException(t); }},
                      "") {}

gdk_center& gdk_center::Instance() {
  static gdk_center* instance = new gdk_center();  // lives until the process ends
  return *instance;
}

gdk_EventManager::gdk_EventManager()
    : gdk_event_table({[](const std::string& t) { throw BroadcastException(t); },
                       [](const std::string& t) { throw ListenerException(t); }},
                      "gdk_EventManager") {}

gdk_EventManager& gdk_EventManager::Instance() {
  static gdk_EventManager* instance = new gdk_EventManager();
  return *instance;
}

// ---- the "emit" automation command

namespace {

/// One argument value read from the script, with its type.
struct EmitValue {
  const gdk_event_type* type;
  std::shared_ptr<const void> value;
};

template <class T>
EmitValue makeValue(T v) {
  return {&gdk_event_type_of<T>(), std::make_shared<const T>(std::move(v))};
}

using Reader = std::shared_ptr<const void> (*)(const nlohmann::json&);
std::vector<std::pair<const gdk_event_type*, Reader>>& readers() {
  static std::vector<std::pair<const gdk_event_type*, Reader>> r;
  return r;
}

bool isWhole(const nlohmann::json& j) {
  if (j.is_number_integer()) return true;
  if (!j.is_number_float()) return false;
  double d = j.get<double>();
  return std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 2147483647.0;
}

template <class T>
std::vector<T> listOf(const nlohmann::json& a) {
  std::vector<T> v;
  for (const auto& e : a) v.push_back(e.get<T>());
  return v;
}

/// Every way `j` can be read as one argument, the preferred one first.
std::vector<EmitValue> readings(const nlohmann::json& j) {
  std::vector<EmitValue> out;
  if (j.is_number_integer()) {
    if (isWhole(j)) out.push_back(makeValue(j.get<int>()));
    out.push_back(makeValue(j.get<float>()));
  } else if (j.is_number_float()) {
    out.push_back(makeValue(j.get<float>()));
    if (isWhole(j)) out.push_back(makeValue(static_cast<int>(j.get<double>())));
  } else if (j.is_boolean()) {
    out.push_back(makeValue(j.get<bool>()));
  } else if (j.is_string()) {
    out.push_back(makeValue(j.get<std::string>()));
  } else if (j.is_array()) {
    bool numbers = true, whole = true, texts = true, flags = true;
    for (const auto& e : j) {
      numbers = numbers && e.is_number();
      whole = whole && isWhole(e);
      texts = texts && e.is_string();
      flags = flags && e.is_boolean();
    }
    if (numbers && j.size() == 2) out.push_back(makeValue(eng::Vec2(j[0].get<float>(), j[1].get<float>())));
    if (whole) out.push_back(makeValue(listOf<int>(j)));
    if (numbers) out.push_back(makeValue(listOf<float>(j)));
    if (texts) out.push_back(makeValue(listOf<std::string>(j)));
    if (flags) out.push_back(makeValue(listOf<bool>(j)));
  }
  for (const auto& [type, read] : readers()) {
    try {
      out.push_back({type, read(j)});
    } catch (const std::exception&) {
      // not a T
    }
  }
  return out;
}

const EmitValue* readingOf(const std::vector<EmitValue>& values, const gdk_event_type& type) {
  for (const auto& v : values)
    if (v.type->type == type.type) return &v;
  return nullptr;
}

nlohmann::json parseArg(const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    throw eng::Error("event argument is not JSON: " + text);
  }
}

void emit(const std::string& name, const std::string* argText) {
  gdk_center& center = gdk_center::Instance();
  if (!argText) {
    center.DispachEvent(name);
    return;
  }
  nlohmann::json j = parseArg(*argText);
  std::vector<EmitValue> values = readings(j);
  const gdk_event_signature* wanted = center.signatureOf(name);
  // Two arguments: [first, second], each read as the listeners' type.
  if (wanted && wanted->args.size() == 2 && j.is_array() && j.size() == 2) {
    std::vector<EmitValue> a = readings(j[0]), b = readings(j[1]);
    const EmitValue* va = readingOf(a, *wanted->args[0]);
    const EmitValue* vb = readingOf(b, *wanted->args[1]);
    if (va && vb) {
      const void* args[] = {va->value.get(), vb->value.get()};
      center.dispatchErased(name, *wanted, args);
      return;
    }
  }
  const EmitValue* chosen = nullptr;
  if (wanted && wanted->args.size() == 1) chosen = readingOf(values, *wanted->args[0]);
  if (!chosen && !values.empty()) chosen = &values.front();
  if (chosen) {
    const void* args[] = {chosen->value.get()};
    center.dispatchErased(name, gdk_event_signature::of({chosen->type}), args);
    return;
  }
  // Not one value: a pair of values, each in its preferred reading.
  std::vector<EmitValue> a, b;
  if (j.is_array() && j.size() == 2) a = readings(j[0]), b = readings(j[1]);
  if (a.empty() || b.empty()) throw eng::Error("no event argument type reads " + *argText);
  const void* args[] = {a.front().value.get(), b.front().value.get()};
  center.dispatchErased(name, gdk_event_signature::of({a.front().type, b.front().type}), args);
}

/// True when `j` reads as one argument or as a pair [first, second].
bool readable(const nlohmann::json& j) {
  if (!readings(j).empty()) return true;
  return j.is_array() && j.size() == 2 && !readings(j[0]).empty() && !readings(j[1]).empty();
}

}  // namespace

void gdk_center::addScriptReader(const gdk_event_type& type, Reader read) {
  for (auto& r : readers())
    if (r.first->type == type.type) {
      r.second = read;
      return;
    }
  readers().emplace_back(&type, read);
}

void gdk_center::registerScriptCommands() {
  eng::ScriptCommand cmd;
  cmd.minArgs = 1;
  cmd.maxArgs = 2;
  cmd.restOfLine = true;
  cmd.usage = "emit NAME [ARG]";
  cmd.validate = [](const std::vector<std::string>& a) {
    if (a.size() < 2) return;
    if (!readable(parseArg(a[1]))) throw eng::Error("no event argument type reads " + a[1]);
  };
  cmd.run = [](const std::vector<std::string>& a) {
    // A failed dispatch is reported like a failed sender in the game; the script goes on.
    eng::guardCall("emit", [&] { emit(a[0], a.size() > 1 ? &a[1] : nullptr); });
    return eng::ScriptStep{};
  };
  eng::Script::addCommand("emit", std::move(cmd));
}
