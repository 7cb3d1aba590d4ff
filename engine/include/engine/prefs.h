#pragma once
// The preference store: string keys with int, float or string values, kept in an SQLite
// database in the data folder. Every write is its own committed transaction, so a kill at
// any moment loses nothing that was committed.
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Prefs {
 public:
  /// The process-wide store; opened by the App (or by open()) before first use.
  static Prefs& get();
  /// Opens (creating when missing) the database at `file`. A damaged file is renamed to
  /// "<file>.damaged-<UTC stamp>", kept as it is, reported as an engine error, and a fresh
  /// store is created in its place.
  static void open(const std::string& file);
  /// Closes the store (tests); later calls reopen nothing until open() again.
  static void close();
  static bool isOpen();
  /// In a process made by fork(): lets go of the store without touching its files, which the
  /// parent process still uses. Open another store (a copy) before the next use.
  static void forgetAfterFork();

  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  /// The stored value, or `def` when the key is missing. Ints and floats read as each other;
  /// a text read as a number, or a number read as text, gives `def`.
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  /// The database file in use.
  const std::string& file() const;

  struct Impl;
  ~Prefs();
  Prefs();

 private:
  std::unique_ptr<Impl> impl_;
};

/// The folder for saved data: --data-dir, else $XDG_DATA_HOME/<name>, else
/// ~/.local/share/<name>, with the name the game gave (appIdentity). Created on first use.
std::string dataDir();
void setDataDir(const std::string& dir);

}  // namespace eng
