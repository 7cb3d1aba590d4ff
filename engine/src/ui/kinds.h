#pragma once
// What a component is, as far as the UI passes care, without a dynamic_cast per component
// per frame: the answer is worked out once per concrete type and kept.
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/ui/events.h"
#include "engine/ui/layout.h"

namespace eng::uikind {

enum : uint8_t {
  kImage = 1,
  kText = 2,
  kCanvasGroup = 4,
  kRectMask = 8,
  kLayoutGroup = 16,
  kFitter = 32,
  kLayoutElement = 64,
};

inline uint8_t of(const Component* c) {
  static std::vector<std::pair<const std::type_info*, uint8_t>> known;
  const std::type_info* t = &typeid(*c);
  for (auto& [ti, bits] : known)
    if (ti == t) return bits;
  uint8_t bits = (dynamic_cast<const Image*>(c) ? kImage : 0) | (dynamic_cast<const Text*>(c) ? kText : 0) |
                 (dynamic_cast<const CanvasGroup*>(c) ? kCanvasGroup : 0) |
                 (dynamic_cast<const RectMask*>(c) ? kRectMask : 0) |
                 (dynamic_cast<const VerticalLayoutGroup*>(c) ? kLayoutGroup : 0) |
                 (dynamic_cast<const ContentSizeFitter*>(c) ? kFitter : 0) |
                 (dynamic_cast<const LayoutElement*>(c) ? kLayoutElement : 0);
  known.emplace_back(t, bits);
  return bits;
}

/// The first enabled component of that kind on the node, or null.
template <class T>
T* find(const Node& n, uint8_t kind) {
  for (auto& c : n.components())
    if ((of(c.get()) & kind) && c->enabled()) return static_cast<T*>(c.get());
  return nullptr;
}

}  // namespace eng::uikind
