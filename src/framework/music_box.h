#pragma once
// The sound switch on the lobby and play screens, and the node that carries the background
// music across scenes.
#include <vector>

#include "engine/image.h"
#include "engine/resources.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// Mutes or unmutes the game's sound, music and effects together. The template binds
/// OnMusicClick to its button and sets the two pictures: sprites[0] while sounds are off,
/// sprites[1] while they are on.
class MusicBox : public gdk_base_UI {
 public:
  std::vector<eng::SpritePtr> sprites;
  /// The button's image, which shows the picture.
  eng::Image* musicBtn = nullptr;
  /// Its copy of the sound volume: exactly 1 means on, anything else off.
  float soundVolume = 1;

  void OnLoad() override;
  /// Plays the click (at the old volume), flips between 1 and 0 and stores it as the sound and
  /// the music volume.
  void OnMusicClick();

 private:
  void showPicture();
};

class MusicBoxModule : public gdk_base_Imodule {};

/// Keeps the first instance's node (and the music the scene put on it) alive across scene
/// changes; every later instance destroys its own node, so the music never restarts. Add it
/// to its node before the audio source, so a later copy's music never starts.
class MusicPlayer : public eng::Component {
 public:
  /// The first instance, or nullptr before one woke.
  static MusicPlayer* instance;
  void awake() override;
  /// The music on this node plays at the music volume: a change of the slider or the speaker
  /// is heard from the next frame on.
  void update() override;
  void onDestroy() override;
};
