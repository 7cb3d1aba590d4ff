#pragma once
#include <functional>
#include <string>

/// The SDK's preference hook: the adapter reads and writes through whoever subscribed
/// (the App component routes it to the engine preference store).
class Prefs {
 public:
  using Hook = std::function<std::string(const std::string& op, const std::string& key, const std::string& value)>;
  static void SetItem(const std::string& key, const std::string& value);
  static std::string GetItem(const std::string& key, const std::string& value = "");
  static void subscribe(Hook hook);
  static void unsubscribe();
};
