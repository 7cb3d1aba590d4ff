// The "emit" automation command: an event sent from a script, its JSON argument read as the
// type the event's listeners take.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "engine/script.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"

namespace {

/// One argument value read from the script, with its type.
struct EmitValue {
  const gdk_event_type* type;
  std::shared_ptr<const void> value;
};

// The value is moved to the heap beside the static type record of T, so an EmitValue can be copied
// or returned without moving the address later handed to dispatch.
template <class T>
EmitValue makeValue(T v) {
  return {&gdk_event_type_of<T>(), std::make_shared<const T>(std::move(v))};
}

using Reader = std::shared_ptr<const void> (*)(const nlohmann::json&);
// A function-local static, built on first use, so a reader can be registered during static
// initialization whichever source file runs first.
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
  // Order matters here: emit falls back on the front entry when no reading matches the listeners.
  // The script text 5 gives int 5, then float 5; 2.0 gives float 2, then int 2.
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
    // The flags start true and are only ever cleared, so an empty array passes all four and reads
    // first as an empty List<int>. [3, 4] gives Vec2, List<int> and List<float>; [1, 2.5] gives
    // Vec2 and List<float>.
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
  // Registered readers come after the built-in forms, so they are preferred only where those give
  // nothing, as for an object or null. A reader refuses a value by throwing.
  for (const auto& [type, read] : readers()) {
    try {
      out.push_back({type, read(j)});
    } catch (const std::exception&) {
      // not a T
    }
  }
  return out;
}

// Compares type identity, not record addresses. The result points into `values`, so that vector
// must stay alive and unchanged while it is used.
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

// Tries the most specific form first: no argument, then a pair matching a two-argument signature,
// then one value, and last a pair in preferred readings.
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
    // These vectors own the values behind the raw pointers in args, so they must live until
    // dispatchErased returns.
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
  // With listeners taking a float, the text 5 picks the second reading, float 5, instead of the
  // preferred int.
  if (wanted && wanted->args.size() == 1) chosen = readingOf(values, *wanted->args[0]);
  if (!chosen && !values.empty()) chosen = &values.front();
  if (chosen) {
    const void* args[] = {chosen->value.get()};
    center.dispatchErased(name, gdk_event_signature::of({chosen->type}), args);
    return;
  }
  // Not one value: a pair of values, each in its preferred reading.
  std::vector<EmitValue> a, b;
  // Reached only when the whole argument has no reading: [1, "a"] fits no list, so unless a
  // registered reader takes it, it goes out as an int and a string.
  if (j.is_array() && j.size() == 2) a = readings(j[0]), b = readings(j[1]);
  if (a.empty() || b.empty()) throw eng::Error("no event argument type reads " + *argText);
  const void* args[] = {a.front().value.get(), b.front().value.get()};
  center.dispatchErased(name, gdk_event_signature::of({a.front().type, b.front().type}), args);
}

// Names "emit" sends besides the game's event list.
std::set<std::string>& extraNames() {
  static std::set<std::string> n;
  return n;
}

bool knownName(const std::string& name) {
  for (const EventID::Entry& e : EventID::all())
    if (name == e.name) return true;
  return extraNames().count(name) > 0;
}

/// True when `j` reads as one argument or as a pair [first, second].
bool readable(const nlohmann::json& j) {
  // Accepts what emit can send, so the two must change together.
  if (!readings(j).empty()) return true;
  return j.is_array() && j.size() == 2 && !readings(j[0]).empty() && !readings(j[1]).empty();
}

}  // namespace

void gdk_center::addScriptEventName(const std::string& name) { extraNames().insert(name); }

// Keeps the address of `type`, which must therefore outlive the table; the static from
// gdk_event_type_of does. Registering a type again replaces its reader in place and keeps its
// position.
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
    if (!knownName(a[0]))
      throw eng::Error("unknown event \"" + a[0] + "\": emit sends the events of the game's list (EventID)");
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
