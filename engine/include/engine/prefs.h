#pragma once
// The preference store: string keys with int, float or string values, kept in an SQLite
// database in the data folder. A write outside a transaction is its own committed
// transaction; writes inside a Prefs::Transaction commit together or not at all. Either way a
// kill at any moment loses nothing that was committed and never leaves half a change.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Prefs {
 public:
  /// The process-wide store; opened by the App (or by open()) before first use.
  static Prefs& get();
  /// Opens (creating when missing) the database at `file`.
  /// - A store that another process holds locked is waited for (up to `lockWaitMs`), never
  ///   treated as damaged; still locked after that, the run keeps its progress in memory.
  /// - A file that fails its integrity check is renamed to "<file>.damaged-<UTC stamp>", kept
  ///   as it is, reported as an engine error, and a fresh store is created in its place.
  /// - A folder or file that cannot be written: one engine error, and the run keeps its
  ///   progress in memory (inMemory() is true, memoryReason() says why).
  static void open(const std::string& file, int lockWaitMs = 15000);
  /// Closes the store (tests); later calls reopen nothing until open() again.
  static void close();
  static bool isOpen();
  /// In a process made by fork(): lets go of the store without touching its files, which the
  /// parent process still uses. Open another store (a copy) before the next use.
  static void forgetAfterFork();
  /// Plays on a copy: from here every read and write goes to a copy in memory of the store as
  /// it stands, and the save file is left as it is, until endSandbox() drops the copy with all
  /// it was given and the store in use before comes back (the level editor's play-test).
  /// Starting a second sandbox while one is open starts nothing.
  static void beginSandbox();
  static void endSandbox();
  static bool inSandbox();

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
  /// The database file in use (the file asked for, also when the run keeps it in memory).
  const std::string& file() const;
  /// True when nothing this run writes reaches the disk.
  bool inMemory() const;
  /// Why the run keeps its progress in memory ("" when it does not).
  const std::string& memoryReason() const;

  /// Runs `fn` as one transaction: every write inside commits together when it returns, and
  /// none does when it throws (the exception goes on). Transactions nest; only the outermost
  /// one commits.
  void transaction(const std::function<void()>& fn);
  /// Commits made through this store: each write outside a transaction, each outermost
  /// transaction.
  long long commits() const;

  /// A save file that stops taking writes during the run (disk full, the file gone read-only,
  /// held locked by another program past the wait) raises no error: the write goes on in a
  /// store in memory that holds everything committed so far, one error is logged, and `fn`
  /// (one for the process) hears why, once the change in progress is complete.
  static void onStopsSaving(std::function<void(const std::string& reason)> fn);

  struct Impl;
  ~Prefs();
  Prefs();

 private:
  std::unique_ptr<Impl> impl_;
};

/// Holds `dir` for this process, so that one game at a time writes the save there: a lock on
/// "<dir>/instance.lock" kept until the process ends (or holdDataDir is asked for another
/// folder). False when another process holds it, with `err` naming the folder and that
/// process. A folder where no lock file can be made is not held (its store will not be
/// written either) and gives true.
bool holdDataDir(const std::string& dir, std::string& err);

/// The folder for saved data: --data-dir, else $XDG_DATA_HOME/<name>, else
/// ~/.local/share/<name>, with the name the game gave (appIdentity). Created on first use.
std::string dataDir();
void setDataDir(const std::string& dir);

}  // namespace eng
