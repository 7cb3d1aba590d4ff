// The level files that ship with the game: every one loads, its stars rise strictly, its
// cells are known kinds on distinct cells, and the numbers run from 1 without a gap.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "engine/resources.h"
#include "gameplay/level_data.h"

namespace {

TEST(ShippedLevels, EveryFileLoadsWithKnownCellsAndRisingStars) {
  const std::filesystem::path root = std::filesystem::path(BV_TEST_DIR) / ".." / "assets" / "StreamingAssets";
  const auto saved = eng::Resources::streamingDirs();
  eng::Resources::setStreamingDirs({root.string()});
  std::set<int> numbers;
  const std::regex name(R"(Level_(\d+)_cfg\.json)");
  for (const auto& entry : std::filesystem::directory_iterator(root / "Level")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    const int n = std::stoi(m[1]);
    numbers.insert(n);
    LevelData d;
    ASSERT_NO_THROW(d = level::load(n)) << file;
    ASSERT_EQ(d.Star.size(), 3u) << file;
    EXPECT_LT(d.Star[0], d.Star[1]) << file;
    EXPECT_LT(d.Star[1], d.Star[2]) << file;
    std::set<int> ids;
    int bricks = 0;
    for (const DataItem& c : d.Stage) {
      EXPECT_TRUE(ids.insert(c.ID).second) << file << ": two cells at ID " << c.ID;
      switch (c.type) {
        case 1:
          EXPECT_TRUE(c.typeID >= 0 && c.typeID <= 10) << file << " ID " << c.ID;
          break;
        case 2:
          EXPECT_TRUE(c.typeID >= 0 && c.typeID <= 5) << file << " ID " << c.ID;
          break;
        case 3:
          EXPECT_TRUE(c.typeID >= 0 && c.typeID < 25) << file << " ID " << c.ID;
          break;
        default:
          ADD_FAILURE() << file << ": cell type " << c.type << " at ID " << c.ID;
      }
      if (c.type != 2) {
        ++bricks;
        EXPECT_GT(c.num, 0) << file << " ID " << c.ID;
      }
      EXPECT_GT(c.ID, 33) << file << ": a cell in the rows that are never shown";
    }
    EXPECT_GT(bricks, 0) << file;
  }
  eng::Resources::setStreamingDirs(saved);
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(static_cast<int>(numbers.size()), *numbers.rbegin()) << "level numbers have a gap";
}

}  // namespace
