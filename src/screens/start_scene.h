#pragma once
// The lobby's scene root. Its "play" button starts the highest unlocked level.
#include "framework/gdk_behaviour.h"

class StartScene : public gdk_base_scene {
 public:
  /// Plays the highest unlocked level: selects it and loads the game scene.
  static void playCurrentLevel();
  /// The "DEBUG" button when the configuration asks for it.
  void OnStart() override;
};
