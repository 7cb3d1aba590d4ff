#pragma once
// What the gameplay reads of the player's progress (GameData): the level chosen to play,
// the ball skin in use and the background look.
namespace gp {

/// The level chosen to play (0 until one is chosen). Choosing a level never lowers the
/// highest unlocked level "index".
int selectedLevel();
void setSelectedLevel(int level);
/// The stored "useBallIndex".
int ballSkinIndex();
void setBallSkinIndex(int index);
/// The stored "curLight" (0 or 1 in normal play).
int lightIndex();

}  // namespace gp

#include <functional>
#include <optional>

namespace gp {
/// The score box reports the level's score here once it exists; until then the board trace
/// writes no score.
std::function<int()>& scoreProvider();
}  // namespace gp
