/*
 * Keeps the last-start stamp as JSON text in local storage, with reader and writer sharing one key
 * so that they stay in step.
 */
#include "framework/gdk_game_data.h"

#include "engine/log.h"
#include "framework/gdk_json_plus.h"
#include "framework/gdk_local_storage.h"

namespace {
const char* const kLastTimeKey = "gdk_lastTime";
}

TimeModel gdk_game_data::lastTime() {
  if (!gdk_localStorage::hasKey(kLastTimeKey)) return currentTimeModel();
  std::string text = gdk_localStorage::getString(kLastTimeKey);
  // Only eng::Error falls back to the current time; other exceptions pass on to the caller.
  try {
    return gdk_jsonPlus::FromJson<TimeModel>(text);
  } catch (const eng::Error& e) {
    eng::Log::error(std::string("preference \"") + kLastTimeKey + "\" is not a time stamp (" + e.what() +
                    "); using the current time");
    return currentTimeModel();
  }
}

void gdk_game_data::setLastTime(const TimeModel& t) {
  gdk_localStorage::setString(kLastTimeKey, gdk_jsonPlus::ToJson(t));
}
