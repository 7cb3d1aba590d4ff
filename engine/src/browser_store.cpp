/*
 * A single flag, cleared when read, so several commits between reads report once.
 */
#include "browser_store.h"

namespace eng::browser {

namespace {
bool g_storeChanged = false;
}

void storeChanged() { g_storeChanged = true; }

bool takeStoreChanged() {
  const bool changed = g_storeChanged;
  g_storeChanged = false;
  return changed;
}

}  // namespace eng::browser
