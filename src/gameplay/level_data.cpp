#include "gameplay/level_data.h"

#include "engine/error.h"
#include "engine/resources.h"
#include "framework/gdk_load.h"

namespace level {

std::string filePath(int level) { return "Level/Level_" + std::to_string(level) + "_cfg.json"; }

std::string templatePath(int type, int typeID) {
  if (type == 3) return "Prefabs/Type1/type_1_" + std::to_string(typeID % 5);
  return "Prefabs/Type" + std::to_string(type) + "/type_" + std::to_string(type) + "_" + std::to_string(typeID);
}

std::string colouredSprite(int typeID) {
  return "UI/Brick/tq_brick_3_" + std::to_string(typeID / 5) + "_" + std::to_string(typeID % 5);
}

void validate(const LevelData& data, const std::string& where) {
  if (data.Star.size() != 3)
    throw eng::Error(where + ": \"Star\" must hold 3 scores, it holds " + std::to_string(data.Star.size()));
  if (data.Star[0] > data.Star[1] || data.Star[1] > data.Star[2])
    throw eng::Error(where + ": \"Star\" scores must be ascending");
  for (size_t i = 0; i < data.Stage.size(); ++i) {
    int id = data.Stage[i].ID;
    if (id < 1 || id > kMaxId)
      throw eng::Error(where + ": Stage[" + std::to_string(i) + "].ID " + std::to_string(id) +
                       " lies outside 1 to 264");
  }
}

LevelData load(int level) {
  const std::string path = filePath(level);
  LevelData data = gdk_load::loadJsonS<LevelData>(path);
  validate(data, path);
  return data;
}

bool exists(int level) { return level >= 1 && !eng::Resources::streamingFile(filePath(level)).empty(); }

int lastPlayableUpTo(int level) {
  while (level > 1 && !exists(level)) --level;
  return level < 1 ? 1 : level;
}

}  // namespace level
