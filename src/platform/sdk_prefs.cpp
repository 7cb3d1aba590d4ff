/*
 * Passes preference reads and writes to the one subscribed hook; with none set, a write is dropped
 * and a read returns the caller's default.
 */
#include "platform/sdk_prefs.h"

#include "platform/sdk_internal.h"

using sdk_internal::sdk;

void Prefs::SetItem(const std::string& key, const std::string& value) {
  if (sdk().prefsHook) sdk().prefsHook("SET", key, value);
}
std::string Prefs::GetItem(const std::string& key, const std::string& value) {
  if (!sdk().prefsHook) return value;
  return sdk().prefsHook("GET", key, value);
}
void Prefs::subscribe(Hook hook) { sdk().prefsHook = std::move(hook); }
void Prefs::unsubscribe() { sdk().prefsHook = nullptr; }
