#pragma once
// The framework's sound player. One persistent node "[musicNode]" carries the music source,
// a dedicated source each for the brick hit and the ray (they sound many times a second, a
// new hit while one still sounds is dropped), and a small pool of sources for every other
// short sound, so sounds overlap without a source per sound. Clips are loaded by resource
// path on first use and cached, a path without a clip included. Volumes live in the
// preference store under "MusicVolume" and "SoundVolume" (1.0 when absent).
//
// A finished pooled source is noticed by polling once per frame (headless runs keep the
// sounds' real lengths); up to poolCount idle sources are kept, the rest are removed.
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/tween.h"

class gdk_music {
 public:
  /// Created on first use with its holder node; recreates the node when it was destroyed.
  static gdk_music& Instance();

  /// Fades the current music out over 0.5 s, then plays `id` at musicVolume. A later call
  /// during the fade replaces the clip to come.
  void PlayMusic(const std::string& id, bool loop = true);
  /// Plays `id` on a pooled source at soundVolume. A path without a clip plays nothing.
  void PlaySound(const std::string& id);
  /// The brick hit on its own source; does nothing while the previous hit still sounds.
  void PlayHitSound();
  /// The ray sound on its own source; does nothing while the previous one still sounds.
  void PlaySheXianSound();
  /// Sets and stores the music volume (0..1) and applies it to the music source at once.
  void ChangeMusicVolume(float v);
  /// Sets and stores the sound volume (0..1) for every pooled source; the hit and ray
  /// sources take it at their next play.
  void ChangeSoundVolume(float v);
  float GetMusicVolume() const { return musicVolume; }
  float GetSoundVolume() const { return soundVolume; }

  /// The cached clip of `id`, loading it the first time; nullptr when the path has no clip
  /// (remembered, so the path is not searched again).
  eng::AudioClipPtr GetAudioClip(const std::string& id);

  /// Moves finished pooled sources back to the idle list (or removes them). Called once per
  /// frame by the holder node.
  void update();

  /// The holder node "[musicNode]" (persistent).
  eng::Node* holder();

  eng::AudioSource* musicAudioSource = nullptr;
  eng::AudioSource* hitAudioSource = nullptr;
  eng::AudioSource* shexianAudioSource = nullptr;
  std::vector<eng::AudioSource*> unusedSoundAudioSourceList;
  std::vector<eng::AudioSource*> usedSoundAudioSourceList;
  std::map<std::string, eng::AudioClipPtr> audioClipDict;

  float musicVolume = 1;
  float soundVolume = 1;
  inline static const std::string musicVolumePrefs = "MusicVolume";
  inline static const std::string soundVolumePrefs = "SoundVolume";
  /// The largest number of idle pooled sources kept.
  static constexpr size_t poolCount = 3;

  /// Tests only: forgets the clip cache and rereads the volumes from the preference store.
  void resetForTests();
  /// As resetForTests, without making a new holder node: the next use makes it and reads the
  /// volumes (the process reset, which leaves no node behind).
  void forget();

 private:
  gdk_music();
  void ensureHolder();
  void playDedicated(eng::AudioSource*& source, const std::string& id);

  eng::NodeRef holder_;
  eng::Tween musicFade_;
};
