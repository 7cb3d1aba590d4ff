/*
 * Passes each gameplay sound request straight to the shared gdk_music instance and keeps no state
 * here.
 */
#include "gameplay/gp_sound.h"

#include "framework/gdk_music.h"

namespace gp {
void playSound(const std::string& id) { gdk_music::Instance().PlaySound(id); }
void playHitSound() { gdk_music::Instance().PlayHitSound(); }
void playSheXianSound() { gdk_music::Instance().PlaySheXianSound(); }
}  // namespace gp
