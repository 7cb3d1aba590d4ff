#include "platform/platform_hooks.h"

#include "engine/prefs.h"
#include "engine/trace.h"

namespace {
void defaultDebugText(const std::string& text, float seconds) {
  eng::Trace::write("debug-text", {{"text", text}, {"seconds", seconds}});
}
int g_level = 0;
int defaultSelectIndex() { return g_level; }
void defaultSetSelectIndex(int level) { g_level = level; }
bool defaultCloseAD() { return eng::Prefs::get().getString("closeAD", "OFF") == "ON"; }
int defaultStars() { return 0; }
std::chrono::system_clock::time_point defaultNow() { return std::chrono::system_clock::now(); }
}  // namespace

std::function<void(const std::string&, float)> PlatformHooks::debugText = defaultDebugText;
std::function<int()> PlatformHooks::selectIndex = defaultSelectIndex;
std::function<void(int)> PlatformHooks::setSelectIndex = defaultSetSelectIndex;
std::function<bool()> PlatformHooks::closeAD = defaultCloseAD;
std::function<int()> PlatformHooks::currentStars = defaultStars;
std::function<std::chrono::system_clock::time_point()> PlatformHooks::now = defaultNow;

void PlatformHooks::reset() {
  debugText = defaultDebugText;
  selectIndex = defaultSelectIndex;
  setSelectIndex = defaultSetSelectIndex;
  g_level = 0;
  closeAD = defaultCloseAD;
  currentStars = defaultStars;
  now = defaultNow;
}
