#pragma once
// Records filled from JSON by member name and written back as compact JSON in member order.
//
// A record lists its members once, right after its definition and in the same namespace:
//
//   struct ShopItem { int id = 0; std::string name; std::vector<int> price; };
//   JSON_RECORD(ShopItem, id, name, price)
//
// Reading (jsonrec::read, gdk_jsonPlus::FromJson, gdk_load::loadJson):
// - a member missing from the JSON keeps the record's default;
// - JSON members the record does not list are ignored;
// - a value of the wrong kind raises jsonrec::TypeError, whose text names the member's path
//   ("list[2].price"), the kind expected and the kind found.
// Writing keeps the listed order and leaves no spaces: {"id":3,"name":"a","price":[1,2]}.
//
// Member types: bool, integers (range-checked; 3.0 is taken as 3), float and double, enums (as
// their integer), std::string, std::vector, std::array (extra JSON elements are ignored, missing
// ones keep their default), std::map<std::string, T>, and other records. A record lists at most
// 63 members.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/error.h"
#include "engine/number.h"

namespace jsonrec {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// A JSON value of the wrong kind for a record member.
class TypeError : public eng::Error {
 public:
  TypeError(std::string path, std::string expected, std::string got)
      : eng::Error((path.empty() ? std::string() : "member \"" + path + "\": ") + "expected " + expected + ", got " +
                   got),
        path_(std::move(path)),
        expected_(std::move(expected)),
        got_(std::move(got)) {}
  /// "GameShopListModel.list[2].price"; empty for the top-level value.
  const std::string& path() const { return path_; }
  const std::string& expected() const { return expected_; }
  const std::string& got() const { return got_; }

 private:
  std::string path_, expected_, got_;
};

namespace detail {

struct NoVisit {
  template <class M>
  void operator()(const char*, M&) const {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
[[noreturn]] void wrongKind(const std::string& path, const char* expected, const T& j) {
  throw TypeError(path, expected, j.type_name());
}

template <class Int, class J>
Int readInteger(const J& j, const std::string& path) {
  using Lim = std::numeric_limits<Int>;
  if (j.is_number_unsigned()) {
    auto v = j.template get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Lim::max())) throw TypeError(path, "integer", "number out of range");
    return static_cast<Int>(v);
  }
  if (j.is_number_integer()) {
    auto v = j.template get<std::int64_t>();
    if constexpr (std::is_unsigned_v<Int>) {
      if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Lim::max()))
        throw TypeError(path, "integer", "number out of range");
    } else {
      if (v < static_cast<std::int64_t>(Lim::min()) || v > static_cast<std::int64_t>(Lim::max()))
        throw TypeError(path, "integer", "number out of range");
    }
    return static_cast<Int>(v);
  }
  if (j.is_number_float()) {
    double d = j.template get<double>();
    if (d != std::floor(d)) throw TypeError(path, "integer", "fractional number");
    if (d < static_cast<double>(Lim::min()) || d > static_cast<double>(Lim::max()))
      throw TypeError(path, "integer", "number out of range");
    return static_cast<Int>(d);
  }
  wrongKind(path, "integer", j);
}

}  // namespace detail

/// True for types that were listed with JSON_RECORD.
template <class T>
concept Record = requires(T& r) {
  jsonFields(r, detail::NoVisit{});
};

/// Fills `out` from `j`. `path` names `j` in error texts and is restored before returning.
template <class T, class J>
void read(const J& j, T& out, std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) detail::wrongKind(path, "boolean", j);
    out = j.template get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(detail::readInteger<std::underlying_type_t<T>>(j, path));
  } else if constexpr (std::is_integral_v<T>) {
    out = detail::readInteger<T>(j, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) detail::wrongKind(path, "number", j);
    out = static_cast<T>(j.template get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) detail::wrongKind(path, "string", j);
    out = j.template get_ref<const std::string&>();
  } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
    if (!j.is_array()) detail::wrongKind(path, "array", j);
    const size_t len = path.size();
    if constexpr (detail::IsVector<T>::value) {
      out.clear();
      out.reserve(j.size());
    }
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      if constexpr (detail::IsArray<T>::value) {
        if (i >= out.size()) break;
        item = out[i];
      }
      path += '[' + std::to_string(i) + ']';
      read(j[i], item, path);
      path.resize(len);
      if constexpr (detail::IsVector<T>::value)
        out.push_back(std::move(item));
      else
        out[i] = std::move(item);
    }
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) detail::wrongKind(path, "object", j);
    const size_t len = path.size();
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      if (!path.empty()) path += '.';
      path += it.key();
      read(it.value(), item, path);
      path.resize(len);
      out.emplace(it.key(), std::move(item));
    }
  } else if constexpr (Record<T>) {
    if (!j.is_object()) detail::wrongKind(path, "object", j);
    jsonFields(out, [&](const char* name, auto& member) {
      auto it = j.find(name);
      if (it == j.end()) return;
      const size_t len = path.size();
      if (!path.empty()) path += '.';
      path += name;
      read(*it, member, path);
      path.resize(len);
    });
  } else {
    static_assert(Record<T>, "this member type cannot be read from JSON; list the record with JSON_RECORD");
  }
}

template <class T, class J>
void read(const J& j, T& out) {
  std::string path;
  read(j, out, path);
}

/// Parses JSON text. Raises eng::Error "not valid JSON: <where and why>".
inline Json parse(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // Also a number beyond double (1e309), which the parser reports as out of range.
    std::string why = e.what();
    if (auto p = why.find("] "); why.rfind("[json.exception", 0) == 0 && p != std::string::npos)
      why = why.substr(p + 2);
    throw eng::Error("not valid JSON: " + why);
  }
}

/// A record (or any readable type) from JSON text.
template <class T>
T fromText(const std::string& text) {
  T out{};
  read(parse(text), out);
  return out;
}

/// The JSON value of `v`; J is nlohmann::json or nlohmann::ordered_json (keeps member order).
template <class J = OrderedJson, class T>
J write(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return J(v);
  } else if constexpr (std::is_enum_v<T>) {
    return J(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return J(v);
  } else if constexpr (std::is_same_v<T, float>) {
    // Written with the fewest digits that read back as the same float: 0.1f stays "0.1".
    return J(eng::shortestDouble(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return J(static_cast<double>(v));
  } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
    J a = J::array();
    for (const auto& item : v) a.push_back(write<J>(item));
    return a;
  } else if constexpr (detail::IsStringMap<T>::value) {
    J o = J::object();
    for (const auto& [k, item] : v) o[k] = write<J>(item);
    return o;
  } else if constexpr (Record<T>) {
    J o = J::object();
    jsonFields(v, [&](const char* name, const auto& member) { o[name] = write<J>(member); });
    return o;
  } else {
    static_assert(Record<T>, "this member type cannot be written as JSON; list the record with JSON_RECORD");
  }
}

/// Compact JSON text of `v`, members in their listed order, no spaces. Invalid UTF-8 in a
/// string is replaced rather than raising.
template <class T>
std::string toText(const T& v) {
  return write<OrderedJson>(v).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace jsonrec

#define JSON_RECORD_VISIT_(m) v(#m, r.m);

/// Lists a record's members for reading and writing by member name (see the top of this file).
/// Also makes the record usable with nlohmann's own conversions (j.get<T>(), json j = rec).
#define JSON_RECORD(Type, ...)                                                                                       \
  template <class R_, class V_>                                                                                      \
  requires std::is_same_v<std::remove_const_t<R_>, Type>                                                             \
  void jsonFields(R_& r, V_&& v) { NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JSON_RECORD_VISIT_, __VA_ARGS__)) }      \
  inline void to_json(::jsonrec::Json& j, const Type& r) { j = ::jsonrec::write<::jsonrec::Json>(r); }               \
  inline void to_json(::jsonrec::OrderedJson& j, const Type& r) { j = ::jsonrec::write<::jsonrec::OrderedJson>(r); } \
  inline void from_json(const ::jsonrec::Json& j, Type& r) { ::jsonrec::read(j, r); }                                \
  inline void from_json(const ::jsonrec::OrderedJson& j, Type& r) { ::jsonrec::read(j, r); }
