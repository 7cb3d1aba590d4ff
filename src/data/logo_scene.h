#pragma once
// The logo scene's root: a progress bar that fills in the second after the launch, then the configuration tables are
// read into GameData, the pool is pre-filled with bricks and break effects, and the lobby loads.
#include "engine/image.h"
#include "engine/ui/slider.h"
#include "framework/gdk_behaviour.h"

class LogoScene : public gdk_base_scene {
 public:
  /// The progress bar: its handle size is the loading progress, 0 to 1.
  eng::ScrollBar* scrollbar = nullptr;

  /// Shown when the start-up cannot go on: which file and member is wrong.
  eng::Text* problem = nullptr;

  void OnStart() override;

  /// The bar fills in a second from the launch; the lobby's first frame comes one frame after.
  static constexpr float kBarSeconds = 1.0f;
  static constexpr float kLobbyFrame = 1.0f / 60.0f;
  /// How long the bar runs from the logo's first frame: the second less the time already
  /// passed since the launch and the lobby's frame, in a window (at least half a second);
  /// the whole second where frames do not step by the real clock.
  static float barSeconds();

  /// What happens when the bar is full: the reads, the log lines, the pool pre-creation and
  /// the direct load of "StartScene". A table that cannot be read raises an Error at its
  /// step; the steps after it do not run and the logo scene stays.
  static void loadTablesAndStart();

 private:
  void setProgress(float p);
  /// loadTablesAndStart; a table that cannot be read is logged once and shown on screen.
  void startUp();
};
