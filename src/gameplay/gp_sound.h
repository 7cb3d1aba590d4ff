#pragma once
// Sounds of the gameplay, through the framework's sound player (ids are AudioID paths).
#include <string>

#include "framework/audio_id.h"

namespace gp {
void playSound(const std::string& id);
/// The brick hit: not restarted while it still sounds.
void playHitSound();
/// The laser: not restarted while it still sounds.
void playSheXianSound();
}  // namespace gp
