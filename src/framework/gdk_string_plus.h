#pragma once
// Numbers from text as the tables and the preference store hold them. The integer readers
// never raise: an empty text is 0, a malformed one is 0 and one log line naming it.
#include <functional>
#include <string>

class gdk_stringPlus {
 public:
  /// 0 for "" or null; the number for a decimal integer (surrounding blanks and a sign
  /// allowed); otherwise 0 after logging "string2int error str = <s>". Out of int range is
  /// malformed too.
  static int string2int(const std::string& s);
  static int string2int(const char* s) { return s ? string2int(std::string(s)) : 0; }
  /// As string2int for 64-bit numbers; logs "string2long error str = <s>".
  static long long string2long(const std::string& s);
  static long long string2long(const char* s) { return s ? string2long(std::string(s)) : 0; }
  /// 0 for "" or null; the number for a decimal ("1.5", "-2", "3e2"); raises Error
  /// "string2float error str = <s>" for anything else.
  static float string2float(const std::string& s);
  static float string2float(const char* s) { return s ? string2float(std::string(s)) : 0; }
  /// True when string2int(s) > 0 ("1", "2"); "true" is not a number and gives false.
  static bool string2bool(const std::string& s) { return string2int(s) > 0; }
  /// 1 when a > b, -1 when a < b, 0 when equal (an ascending sort order).
  static int sortAsc(int a, int b) { return a > b ? 1 : a < b ? -1 : 0; }

  /// The parsing core shared with Util: writes malformed texts to `errorLog`.
  static int string2int(const std::string& s, const std::function<void(const std::string&)>& errorLog);
  static long long string2long(const std::string& s, const std::function<void(const std::string&)>& errorLog);
};

/// The same helpers for the platform code, whose malformed texts go to the SDK's error log
/// (set by the platform layer at start-up; the engine's error log until then).
class Util {
 public:
  static std::function<void(const std::string&)> errorLog;

  static int string2int(const std::string& s) { return gdk_stringPlus::string2int(s, errorLog); }
  static long long string2long(const std::string& s) { return gdk_stringPlus::string2long(s, errorLog); }
  static float string2float(const std::string& s) { return gdk_stringPlus::string2float(s); }
  static bool string2bool(const std::string& s) { return string2int(s) > 0; }
  static int sortAsc(int a, int b) { return gdk_stringPlus::sortAsc(a, b); }
};
