#pragma once
// What a component is, as far as a UI pass cares, without a dynamic_cast per component per
// frame: each pass names the kinds it looks for (KindSet<Image, Text, ...>), and the answer is
// worked out once per concrete type and kept.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace eng::uikind {

template <class... Kinds>
class KindSet {
  static_assert(sizeof...(Kinds) <= 8, "a kind set answers in the bits of one byte");

 public:
  /// The bit that stands for T (one of the set's kinds).
  template <class T>
  static constexpr uint8_t bit() {
    uint8_t out = 0, b = 1;
    ((out |= std::is_same_v<T, Kinds> ? b : 0, b = static_cast<uint8_t>(b << 1)), ...);
    return out;
  }

  /// The bits of the set's kinds that the component is.
  static uint8_t of(const Component* c) {
    static std::vector<std::pair<const std::type_info*, uint8_t>> known;
    const std::type_info* t = &typeid(*c);
    for (auto& [ti, bits] : known)
      if (ti == t) return bits;
    uint8_t bits = 0;
    ((bits |= dynamic_cast<const Kinds*>(c) ? bit<Kinds>() : 0), ...);
    known.emplace_back(t, bits);
    return bits;
  }

  /// The first enabled component of kind T on the node, or null.
  template <class T>
  static T* find(const Node& n) {
    static_assert(bit<T>() != 0, "T is not one of the set's kinds");
    for (auto& c : n.components())
      if ((of(c.get()) & bit<T>()) && c->enabled()) return static_cast<T*>(c.get());
    return nullptr;
  }
};

}  // namespace eng::uikind
