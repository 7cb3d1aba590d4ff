#include "gameplay/gp_sound.h"

namespace gp {
// The game's sound player plugs in here; until then the gameplay is silent.
void playSound(const std::string&) {}
void playHitSound() {}
}  // namespace gp
