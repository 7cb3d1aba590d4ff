/*
 * Passes calls straight to the engine's preference store and keeps no state of its own, so values
 * written here and values written through eng::Prefs are the same data.
 */
#include "framework/gdk_local_storage.h"

#include "engine/prefs.h"

void gdk_localStorage::setInt(const std::string& key, int value) { eng::Prefs::get().setInt(key, value); }
void gdk_localStorage::setFloat(const std::string& key, float value) { eng::Prefs::get().setFloat(key, value); }
void gdk_localStorage::setString(const std::string& key, const std::string& value) {
  eng::Prefs::get().setString(key, value);
}
// A result of 0 can mean a stored 0 or a missing key; hasKey tells them apart.
int gdk_localStorage::getInt(const std::string& key) { return eng::Prefs::get().getInt(key, 0); }
float gdk_localStorage::getFloat(const std::string& key) { return eng::Prefs::get().getFloat(key, 0.0f); }
std::string gdk_localStorage::getString(const std::string& key) { return eng::Prefs::get().getString(key, ""); }
bool gdk_localStorage::hasKey(const std::string& key) { return eng::Prefs::get().hasKey(key); }
void gdk_localStorage::deleteKey(const std::string& key) { eng::Prefs::get().deleteKey(key); }
void gdk_localStorage::deleteAll() { eng::Prefs::get().deleteAll(); }
void gdk_localStorage::transaction(const std::function<void()>& fn) { eng::Prefs::get().transaction(fn); }
bool gdk_localStorage::savesInMemory() { return eng::Prefs::get().inMemory(); }
std::string gdk_localStorage::memoryReason() { return eng::Prefs::get().memoryReason(); }
// Goes to the class and not through get(), so this call does not itself ask for the store
// instance.
void gdk_localStorage::onStopsSaving(std::function<void(const std::string&)> fn) {
  eng::Prefs::onStopsSaving(std::move(fn));
}
