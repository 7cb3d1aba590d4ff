/*
 * Reads and writes level records through GameData and keeps no copy: each star lookup asks for the
 * list again and scans it from the front.
 */
#include "screens/level_scene_module.h"

#include <algorithm>

#include "data/game_data.h"

int LevelSceneModule::GetLevelStars(int level) const {
  for (const LevelNoteModel& m : GameData::levelNoteList())
    if (m.index == level) return m.stars;
  return 0;
}

void LevelSceneModule::OnLevelStar(int level, int stars) { GameData::setLevelStars(level, stars); }

bool LevelSceneModule::isColorLevel(int level) {
  const auto& marked = GameData::gameConfig.splitLenArray;
  return std::find(marked.begin(), marked.end(), level) != marked.end();
}
