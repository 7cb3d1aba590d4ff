#pragma once
// The game's view of the engine preference store: string keys, int, float and string values
// that survive restarts. Reads of a missing key give 0, 0.0 or "".
#include <functional>
#include <string>

class gdk_localStorage {
 public:
  static void setInt(const std::string& key, int value);
  static void setFloat(const std::string& key, float value);
  static void setString(const std::string& key, const std::string& value);
  static int getInt(const std::string& key);
  static float getFloat(const std::string& key);
  static std::string getString(const std::string& key);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static void deleteAll();
  /// Runs `fn` so that its writes land together: a kill or an error part-way leaves every
  /// key as it was before. Changes that belong together (a win, a reward, a purchase) go
  /// through here.
  static void transaction(const std::function<void()>& fn);
  /// True when this run cannot save (the data folder is not writable, or the save is held by
  /// another program): progress lives in memory until the game ends.
  static bool savesInMemory();
  /// Why the run cannot save ("" when it can).
  static std::string memoryReason();
  /// `fn` hears why, once, when the save stops taking writes during the run (disk full, the
  /// file gone read-only): play goes on with progress in memory, no error is raised.
  static void onStopsSaving(std::function<void(const std::string& reason)> fn);
};
