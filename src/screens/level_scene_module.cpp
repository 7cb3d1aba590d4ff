/*
 * Searches and rewrites the star record, fetching the list anew at each call, and tests a level
 * against the configuration's marked levels.
 */
#include "screens/level_scene_module.h"

#include <algorithm>

#include "data/game_data.h"

int LevelSceneModule::GetLevelStars(int level) const {
  for (const LevelNoteModel& m : GameData::levelNoteList())
    if (m.index == level) return m.stars;
  return 0;
}

void LevelSceneModule::OnLevelStar(int level, int stars) {
  std::vector<LevelNoteModel> list = GameData::levelNoteList();
  bool found = false;
  for (LevelNoteModel& m : list) {
    if (m.index != level) continue;
    // Replaces a higher count too, so a caller that wants to keep the best has to compare with
    // GetLevelStars first.
    m.stars = stars;
    found = true;
  }
  if (!found) list.push_back({level, stars});
  GameData::setLevelNoteList(list);
}

bool LevelSceneModule::isColorLevel(int level) {
  const auto& marked = GameData::gameConfig.splitLenArray;
  return std::find(marked.begin(), marked.end(), level) != marked.end();
}
