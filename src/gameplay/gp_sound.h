#pragma once
// Sounds the gameplay plays, by name ("danger", "openfuhuo", "click"); the hit sound has its
// own player that is not restarted while it still plays.
#include <string>

namespace gp {
void playSound(const std::string& name);
void playHitSound();
}  // namespace gp
