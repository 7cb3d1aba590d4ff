/*
 * Builds small node subtrees that screens and scenes share, setting sizes, sprites and sound in
 * code.
 */
#include "widgets.h"

#include "engine/audio.h"
#include "framework/audio_id.h"
#include "framework/gdk_music.h"
#include "framework/music_box.h"

namespace content {

// With centred rectangles the icon spans -92 to -48 and the text -40 to 90, inside the pill's -100
// to 100. The returned node is still bare: the caller adds the label component.
eng::Node* iconChip(eng::Node* parent, const char* name, const char* icon, eng::Vec2 at) {
  eng::Node* chip = parent->createChild(name);
  chip->setSize({200, 56});
  chip->setLocalPosition(at.x, at.y);
  spriteImage(chip, "UI/Common/pill", eng::Color(0, 0, 0, 0.35f))->raycastTarget = false;
  eng::Node* ic = chip->createChild("Icon");
  ic->setSize({44, 44});
  ic->setLocalPosition(-70, 0);
  spriteImage(ic, icon, eng::Color(1, 0.85f, 0.3f, 1))->raycastTarget = false;
  eng::Node* text = chip->createChild("Text");
  text->setSize({130, 56});
  text->setLocalPosition(25, 0);
  return text;
}

// A missing clip comes back as nullptr, and play() then does nothing, so the scene is merely
// silent. Loop and streaming are read at play(), so set them before the node wakes.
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
