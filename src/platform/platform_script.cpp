/*
 * Adds an `sdk` script command whose first argument names an action, with its value and an
 * optional type after it. validate checks the arguments, and run passes the action to the
 * analytics senders, the advert gate or SDKManager. run depends on that check: it reads a[1]
 * without testing the size and does nothing for a verb it does not know.
 */
#include "platform/platform_script.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "framework/gdk_module.h"
#include "platform/advans_box_moudle.h"
#include "platform/game_manager_platform.h"
#include "platform/level_info_box_module.h"
#include "platform/platform_hooks.h"
#include "platform/sdk_manager.h"
#include "platform/velsk_interface.h"

namespace {
// Turns a missing module into an error that names it, so callers can use the reference without a
// null check; `name` serves only the message.
template <class T>
T& module(const char* name) {
  auto* m = GDK::ModuleManger.Module<T>();
  if (!m) throw eng::Error(std::string(name) + " is not in the module table");
  return *m;
}

// Keep this list in step with the chain in run: a verb found only here passes validation and does
// nothing, one found only there is rejected as unknown.
const std::vector<std::string> kVerbs{"level", "enter",  "pass",   "firstpass", "fail",   "pause", "tool",   "sign",
                                      "gate",  "reward", "inters", "inters2",   "banner", "login", "splash", "exit"};

void validate(const std::vector<std::string>& a) {
  if (std::find(kVerbs.begin(), kVerbs.end(), a[0]) == kVerbs.end())
    throw eng::Error("unknown sdk action \"" + a[0] + "\"");
  bool needsArg = a[0] == "level" || a[0] == "tool" || a[0] == "sign" || a[0] == "gate";
  if (needsArg && a.size() < 2) throw eng::Error("sdk " + a[0] + " needs a value");
  // The parsed number is dropped; only a failure matters. For "sign" this is the one numeric
  // check, since run sends the day on as text.
  if ((a[0] == "level" || a[0] == "sign") && a.size() > 1) eng::Script::parseInt(a[1]);
}

void run(const std::vector<std::string>& a) {
  const std::string& v = a[0];
  auto& sdk = SDKManager::Instance();
  if (v == "level")
    PlatformHooks::setSelectIndex(eng::Script::parseInt(a[1]));
  else if (v == "enter")
    module<LevelInfoBoxModule>("LevelInfoBoxModule").sendCustomEvent();
  else if (v == "pass")
    module<LevelInfoBoxModule>("LevelInfoBoxModule").sendPassCustomEvent();
  else if (v == "firstpass")
    module<LevelInfoBoxModule>("LevelInfoBoxModule").sendFirstPassCustomEvent();
  else if (v == "fail")
    module<LevelInfoBoxModule>("LevelInfoBoxModule").sendFailCustomEvent();
  else if (v == "pause")
    module<LevelInfoBoxModule>("LevelInfoBoxModule").sendPauseCustomEvent();
  else if (v == "tool")
    module<LevelInfoBoxModule>("LevelInfoBoxModule").sendUseToolCustomEvent(a[1]);
  else if (v == "sign")
    GameManager::sendCustomEvent(CustomEventID::DAYLY_SIGN, std::vector<std::string>{a[1]});
  else if (v == "gate") {
    std::string id = a[1], type = a.size() > 2 ? a[2] : GameManager::getAdType();
    // Both continuations copy id, because they may be called after this branch and its local
    // strings are gone.
    module<AdvansBoxMoudle>("AdvansBoxMoudle")
        .PlayAD(
            id, type,
            [id] {
              eng::Trace::write("sdk", {{"gate", "cbBack"}, {"id", id}});
            },
            [id] {
              eng::Trace::write("sdk", {{"gate", "failBack"}, {"id", id}});
            });
  } else if (v == "reward") {
    // The handler is installed before the video is requested, so the result cannot arrive ahead of
    // it. It replaces any earlier handler and stays in place afterwards, even when ShowReward
    // finds no video ready and returns.
    VelskInterface::Instance().OnRewardVideo = [](const std::string& code) {
      rewardVideoWatched(code);
      eng::Trace::write("sdk", {{"reward", code}});
    };
    sdk.ShowReward();
  } else if (v == "inters")
    sdk.ShowInters();
  else if (v == "inters2")
    sdk.ShowInters2();
  else if (v == "banner")
    sdk.ShowBanner("0");
  else if (v == "login")
    sdk.Login();
  else if (v == "splash")
    sdk.ShowSplash();
  else if (v == "exit")
    sdk.Exit();
}
}  // namespace

void registerPlatformScriptCommands() {
  eng::ScriptCommand cmd;
  cmd.minArgs = 1;
  // Three arguments fit the longest form, gate with ID and TYPE. Surplus ones are ignored: "sdk
  // pass 5" acts as "sdk pass".
  cmd.maxArgs = 3;
  cmd.usage = "sdk ACTION [VALUE [TYPE]]";
  cmd.validate = validate;
  cmd.run = [](const std::vector<std::string>& a) {
    run(a);
    return eng::ScriptStep{};
  };
  eng::Script::addCommand("sdk", cmd);
}
