#pragma once
// Event argument types as the outside world sees them: the name that appears in signature
// errors ("Callback<int>") and the JSON form written to the trace.
//
// Built in: int "int", bool "bool", float "float", double "double", std::string "string",
// eng::Vec2 "Vec2" and eng::Vec3 "Vec3" (both written [x, y]), std::vector<T> "List<T>"
// (an array). Any other type is named after its C++ class and written with nlohmann's
// to_json, so a record with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EnemyData, type, row, col)
// is written as an object. Specialise gdk_event_arg<T> when that default is wrong.
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

/// The readable C++ name of a type ("EnemyData", "eng::Color").
std::string gdk_demangle(const char* mangled);

/// A float as the shortest decimal that reads back as the same float (0.1f is 0.1, not
/// 0.10000000149011612).
nlohmann::json gdk_float_json(float v);

/// Name and JSON form of an event argument type (see the top of this file).
template <class T>
struct gdk_event_arg {
  static std::string name() { return gdk_demangle(typeid(T).name()); }
  static nlohmann::json toJson(const T& v) {
    if constexpr (std::is_constructible_v<nlohmann::json, const T&>)
      return nlohmann::json(v);
    else
      return "<" + name() + ">";
  }
};

template <>
struct gdk_event_arg<int> {
  static std::string name() { return "int"; }
  static nlohmann::json toJson(int v) { return v; }
};
template <>
struct gdk_event_arg<bool> {
  static std::string name() { return "bool"; }
  static nlohmann::json toJson(bool v) { return v; }
};
template <>
struct gdk_event_arg<float> {
  static std::string name() { return "float"; }
  static nlohmann::json toJson(float v) { return gdk_float_json(v); }
};
template <>
struct gdk_event_arg<double> {
  static std::string name() { return "double"; }
  static nlohmann::json toJson(double v) { return v; }
};
template <>
struct gdk_event_arg<std::string> {
  static std::string name() { return "string"; }
  static nlohmann::json toJson(const std::string& v) { return v; }
};
template <>
struct gdk_event_arg<eng::Vec2> {
  static std::string name() { return "Vec2"; }
  static nlohmann::json toJson(const eng::Vec2& v) { return {gdk_float_json(v.x), gdk_float_json(v.y)}; }
};
template <>
struct gdk_event_arg<eng::Vec3> {
  static std::string name() { return "Vec3"; }
  /// Depth only orders nodes, so a position is written like a 2D one.
  static nlohmann::json toJson(const eng::Vec3& v) { return {gdk_float_json(v.x), gdk_float_json(v.y)}; }
};
template <class T>
struct gdk_event_arg<std::vector<T>> {
  static std::string name() { return "List<" + gdk_event_arg<T>::name() + ">"; }
  static nlohmann::json toJson(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(gdk_event_arg<T>::toJson(e));
    return a;
  }
};

/// One argument type, erased: its identity, name and JSON writer. One instance per type.
struct gdk_event_type {
  std::type_index type;
  std::string name;
  nlohmann::json (*toJson)(const void* value);
};

template <class T>
const gdk_event_type& gdk_event_type_of() {
  static const gdk_event_type t{typeid(T), gdk_event_arg<T>::name(),
                                [](const void* v) { return gdk_event_arg<T>::toJson(*static_cast<const T*>(v)); }};
  return t;
}

/// The argument types of a handler chain: none, one or two. Two signatures are equal when
/// their argument types are; `name` is what the error texts show ("Callback<int, bool>").
struct gdk_event_signature {
  std::vector<const gdk_event_type*> args;
  std::string name;

  bool operator==(const gdk_event_signature& o) const {
    if (args.size() != o.args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
      if (args[i]->type != o.args[i]->type) return false;
    return true;
  }
  /// Builds the signature of the given argument types (name included).
  static gdk_event_signature of(std::vector<const gdk_event_type*> args);
  /// The JSON array of argument values `values[i]` (each of type args[i]).
  nlohmann::json argsJson(const void* const* values) const;
};

template <class... A>
const gdk_event_signature& gdk_signature_of() {
  static const gdk_event_signature s = gdk_event_signature::of({&gdk_event_type_of<A>()...});
  return s;
}
