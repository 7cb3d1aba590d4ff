#include "widgets.h"

#include "engine/audio.h"
#include "framework/audio_id.h"
#include "framework/gdk_music.h"
#include "framework/music_box.h"

namespace content {

void placeMusicPlayer(eng::Node& root) {
  eng::Node* n = root.createChild("MusicPlayer");
  n->addComponent<MusicPlayer>();  // first, so a later copy's music never wakes
  auto* music = n->addComponent<eng::AudioSource>(eng::Audio::tryClip(AudioID::music_startandmenu));
  music->setLoop(true);
  music->setStreamed(true);
  music->setVolume(gdk_music::Instance().GetMusicVolume());
  music->playOnAwake = true;
}

}  // namespace content
