#include "gameplay/level_data.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "framework/gdk_load.h"
#include "framework/json_record.h"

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

namespace {
std::string& editedDir() {
  static std::string d;
  return d;
}
std::optional<std::pair<int, LevelData>>& testLevel() {
  static std::optional<std::pair<int, LevelData>> t;
  return t;
}
std::string editedFile(int level) {
  if (editedDir().empty()) return "";
  std::error_code ec;
  std::string f = editedDir() + "/Level_" + std::to_string(level) + "_cfg.json";
  return std::filesystem::is_regular_file(f, ec) ? f : "";
}
}  // namespace

void setEditedFolder(const std::string& dir) { editedDir() = dir; }
const std::string& editedFolder() { return editedDir(); }
void setTestLevel(int level, LevelData data) { testLevel() = std::make_pair(level, std::move(data)); }
void clearTestLevel() { testLevel().reset(); }

LevelData load(int level) {
  if (testLevel() && testLevel()->first == level) return testLevel()->second;
  if (std::string f = editedFile(level); !f.empty()) {
    eng::Log::info("__X__:" + f);
    LevelData data;
    try {
      data = jsonrec::fromText<LevelData>(eng::Resources::readFile(f));
    } catch (const eng::Error& e) {
      throw eng::Error(f + ": " + e.what());
    }
    validate(data, f);
    return data;
  }
  const std::string path = filePath(level);
  LevelData data = gdk_load::loadJsonS<LevelData>(path);
  validate(data, path);
  return data;
}

bool exists(int level) {
  if (level < 1) return false;
  if (testLevel() && testLevel()->first == level) return true;
  return !editedFile(level).empty() || !eng::Resources::streamingFile(filePath(level)).empty();
}

int lastPlayableUpTo(int level) {
  while (level > 1 && !exists(level)) --level;
  return level < 1 ? 1 : level;
}

}  // namespace level
