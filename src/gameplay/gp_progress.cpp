/*
 * Passes progress reads and writes straight to GameData without caching; the score callback is a
 * function-local static returned by reference, empty until assigned, so test it before calling.
 */
#include "gameplay/gp_progress.h"

#include "data/game_data.h"
#include "gameplay/endless.h"

namespace gp {

int selectedLevel() { return GameData::selectIndex(); }
void setSelectedLevel(int level) {
  endless::clear();  // a level chosen ends endless play
  GameData::setSelectIndex(level);
}
int ballSkinIndex() { return GameData::useBallIndex(); }
void setBallSkinIndex(int index) { GameData::setUseBallIndex(index); }
int lightIndex() { return GameData::curLight(); }

std::function<int()>& scoreProvider() {
  static std::function<int()> fn;
  return fn;
}

}  // namespace gp
