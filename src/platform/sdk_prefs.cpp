#include "platform/sdk_prefs.h"

namespace {
/// Never destroyed: the App component may unsubscribe during static destruction.
Prefs::Hook& hook() {
  static auto* h = new Prefs::Hook;
  return *h;
}
}  // namespace

void Prefs::SetItem(const std::string& key, const std::string& value) {
  if (hook()) hook()("SET", key, value);
}
std::string Prefs::GetItem(const std::string& key, const std::string& value) {
  if (!hook()) return value;
  return hook()("GET", key, value);
}
void Prefs::subscribe(Hook h) { hook() = std::move(h); }
void Prefs::unsubscribe() { hook() = nullptr; }
