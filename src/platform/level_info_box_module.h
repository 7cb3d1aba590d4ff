#pragma once
// The level-info module's analytics senders: level entered, passed, first passed, failed,
// paused and tool used, each with the current level (and the star level or the tool id).
#include <string>

#include "framework/gdk_module.h"

class LevelInfoBoxModule : public gdk_base_Imodule {
 public:
  /// Level entered: counts a level start for the advert gate and starts the level stopwatch.
  void sendCustomEvent();
  void sendPassCustomEvent();
  void sendFirstPassCustomEvent();
  void sendFailCustomEvent();
  void sendPauseCustomEvent();
  void sendUseToolCustomEvent(const std::string& toolID);
};
