#pragma once
// The host application's current activity object: the store SDK layer that owns login,
// adverts and the exit dialog. On Android it is the Java activity reached over JNI; the
// desktop build installs its own stand-in. The game calls methods on it by name.
//
// Also the application's pause notification: the host (or the window backend) reports
// going to the background and coming back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// One argument of an activity call: a 32-bit int, a 64-bit long or a string.
using ActivityArg = std::variant<int32_t, int64_t, std::string>;
using ActivityArgs = std::vector<ActivityArg>;

/// The host's activity object. Calls come from the main thread. A failing call throws (as
/// a Java exception would surface); callers that must not fail wrap their calls.
class Activity {
 public:
  virtual ~Activity() = default;
  /// Calls `method` with `args`, ignoring any result.
  virtual void call(const std::string& method, const ActivityArgs& args) = 0;
  /// Calls a method that answers a bool.
  virtual bool callBool(const std::string& method, const ActivityArgs& args) = 0;
  /// Calls a method that answers a string.
  virtual std::string callString(const std::string& method, const ActivityArgs& args) = 0;
};

/// The current activity, or nullptr when no host is installed.
std::shared_ptr<Activity> currentActivity();
/// Installs (or with nullptr removes) the host's activity. Main thread, before game code
/// asks for it; objects that looked the activity up keep the one they got.
void setCurrentActivity(std::shared_ptr<Activity> activity);
/// Like currentActivity() but raises Error "no current activity: ..." when none is installed.
std::shared_ptr<Activity> requireActivity();

/// The text form of an argument list for logs and traces: [3, 0L, "text"].
std::string describeArgs(const ActivityArgs& args);

/// Called with true when the application goes to the background and false when it comes back
/// to the foreground. Listeners run on the main thread, through the error barrier. Returns an
/// id for removePauseListener().
int addPauseListener(std::function<void(bool paused)> fn);
void removePauseListener(int id);
/// Reports a pause change to every listener (the window backend on minimise and restore, the
/// Android glue on background and foreground, scripts and tests).
void notifyPause(bool paused);

}  // namespace eng
