#include "framework/music_box.h"

#include "engine/process_state.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_music.h"

MusicPlayer* MusicPlayer::instance = nullptr;

void MusicBox::OnLoad() {
  soundVolume = gdk_music::Instance().GetSoundVolume();
  showPicture();
}

void MusicBox::OnMusicClick() {
  gdk_music::Instance().PlaySound(AudioID::click);
  soundVolume = soundVolume == 1 ? 0.f : 1.f;
  showPicture();
  // The speaker's picture stands for all the game's sound: music and effects go together.
  gdk_music::Instance().ChangeSoundVolume(soundVolume);
  gdk_music::Instance().ChangeMusicVolume(soundVolume);
}

void MusicBox::showPicture() {
  size_t i = soundVolume == 1 ? 1 : 0;
  if (musicBtn && i < sprites.size()) musicBtn->setSprite(sprites[i]);
}

void MusicPlayer::awake() {
  if (instance && instance != this) {
    // Put to sleep first: the components after this one (the scene's music source) then
    // never wake, so the copy cannot take the music channel from the kept player.
    node()->setActive(false);
    node()->destroy();
    return;
  }
  instance = this;
  eng::World::get().dontDestroyOnLoad(node());
}

void MusicPlayer::update() {
  if (auto* music = node()->getComponent<eng::AudioSource>()) {
    const float v = gdk_music::Instance().GetMusicVolume();
    if (music->volume() != v) music->setVolume(v);
  }
}

void MusicPlayer::onDestroy() {
  // Only a world reset destroys the kept node; a later scene may then keep its own again.
  if (instance == this) instance = nullptr;
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"music player", eng::ResetStage::Framework, eng::Lifetime::Process, [] { MusicPlayer::instance = nullptr; }});
}  // namespace
