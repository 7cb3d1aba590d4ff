#pragma once
#include <string>

/// Protected storage for credentials: a JSON file of its own in the data folder, readable by
/// the owner only (0600), written whole through a temporary file. Values are never logged.
class CredentialStore {
 public:
  static void set(const std::string& key, const std::string& value);
  static std::string get(const std::string& key, const std::string& def = "");
  /// "<data folder>/credentials.json".
  static std::string file();
};
