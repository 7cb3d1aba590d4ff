/*
 * Gives each hook a working default, so callers have something to call before another layer
 * installs its own. The defaults forward to GameData, the framework's debug log and the system
 * clock. reset() puts the same set back, and the registration at the end hands it to the
 * process-state reset at the Platform stage.
 */
#include "platform/platform_hooks.h"

#include "data/game_data.h"
#include "engine/process_state.h"
#include "engine/trace.h"
#include "framework/gdk_game_manager.h"

namespace {
void defaultDebugText(const i18n::Words& words, float seconds) {
  if (eng::Trace::enabled())
    eng::Trace::write("debug-text", {{"text", i18n::text(words)}, {"id", words.id}, {"seconds", seconds}});
  gdk_game_manager::log(words, seconds);
}
int defaultSelectIndex() { return GameData::selectIndex(); }
void defaultSetSelectIndex(int level) { GameData::setSelectIndex(level); }
bool defaultCloseAD() { return GameData::closeAD(); }
int defaultStars() { return 0; }
// A host without adverts has to install its own answer, or callers will take a network to be
// present.
bool defaultAdvertNetwork() { return true; }
std::chrono::system_clock::time_point defaultNow() { return std::chrono::system_clock::now(); }
}  // namespace

std::function<void(const i18n::Words&, float)> PlatformHooks::debugText = defaultDebugText;
std::function<int()> PlatformHooks::selectIndex = defaultSelectIndex;
std::function<void(int)> PlatformHooks::setSelectIndex = defaultSetSelectIndex;
std::function<bool()> PlatformHooks::closeAD = defaultCloseAD;
std::function<int()> PlatformHooks::currentStars = defaultStars;
std::function<bool()> PlatformHooks::advertNetwork = defaultAdvertNetwork;
std::function<std::chrono::system_clock::time_point()> PlatformHooks::now = defaultNow;

// Must mirror the initialisers above: a hook missing here would keep a test's replacement after
// the reset.
void PlatformHooks::reset() {
  debugText = defaultDebugText;
  selectIndex = defaultSelectIndex;
  setSelectIndex = defaultSetSelectIndex;
  closeAD = defaultCloseAD;
  currentStars = defaultStars;
  advertNetwork = defaultAdvertNetwork;
  now = defaultNow;
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"platform hooks", eng::ResetStage::Platform, eng::Lifetime::Process, [] { PlatformHooks::reset(); }});
}  // namespace
