#pragma once
// Records to compact JSON text and back, for values kept in the preference store.
#include <string>

#include "framework/json_record.h"

class gdk_jsonPlus {
 public:
  /// A record from JSON text. Raises eng::Error on text that is not JSON or a member of the
  /// wrong kind (naming the member); members missing from the text keep their defaults.
  template <class T>
  static T FromJson(const std::string& text) {
    return jsonrec::fromText<T>(text);
  }
  /// Compact JSON text (no spaces), members in the record's listed order.
  template <class T>
  static std::string ToJson(const T& value) {
    return jsonrec::toText(value);
  }
};
