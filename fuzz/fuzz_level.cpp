// Fuzzes the level-file reader: any text is either a level that passes every check or one
// engine error naming the file; nothing else escapes, and what passes holds only cells a
// board can build (IDs in the grid, one per ID, known kinds, counts in range).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "gameplay/level_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LevelData level;
  try {
    level = level::parse(text, "Level/Level_1_cfg.json");
  } catch (const eng::Error& e) {
    if (std::string(e.what()).rfind("Level/Level_1_cfg.json: ", 0) != 0) {
      std::fprintf(stderr, "an error that does not name the file: %s\n", e.what());
      std::abort();
    }
    return 0;
  }
  std::set<int> ids;
  for (const DataItem& c : level.Stage) {
    if (c.ID < 1 || c.ID > level::kMaxId || !ids.insert(c.ID).second || c.typeID < 0 ||
        c.typeID > level::lastVariant(c.type) || c.num < 0 || c.num > level::kMaxCount)
      std::abort();
  }
  if (level.Star.size() != 3 || level.Star[0] > level.Star[1] || level.Star[1] > level.Star[2]) std::abort();
  return 0;
}
