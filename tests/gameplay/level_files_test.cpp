// The level files that ship with the game: every one loads, its stars rise strictly, its
// cells are known kinds on distinct cells, and the numbers run from 1 to the map's 150 without
// a gap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/error.h"
#include "engine/resources.h"
#include "gameplay/enemy_box.h"
#include "gameplay/level_data.h"

namespace {

// Walks the real asset folder instead of a fixed list, so a newly added level is checked without
// touching this test. Numbers are gathered in a set because a directory listing comes in no
// particular order.
TEST(ShippedLevels, EveryFileLoadsWithKnownCellsAndRisingStars) {
  const std::filesystem::path root = std::filesystem::path(BV_TEST_DIR) / ".." / "assets" / "StreamingAssets";
  // The streaming folders are shared by the whole process, so the old list is kept here and put
  // back once the last file has been loaded.
  const auto saved = eng::Resources::streamingDirs();
  eng::Resources::setStreamingDirs({root.string()});
  std::set<int> numbers;
  // The whole name has to match, so other files in the folder are passed over. The captured digits
  // become the number given to level::load.
  const std::regex name(R"(Level_(\d+)_cfg\.json)");
  for (const auto& entry : std::filesystem::directory_iterator(root / "Level")) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    const int n = std::stoi(m[1]);
    numbers.insert(n);
    LevelData d;
    // ASSERT rather than EXPECT: after a throw d would still be empty, and the checks below would
    // report nonsense about it.
    ASSERT_NO_THROW(d = level::load(n)) << file;
    // The next two lines index three entries, so a wrong size has to end the test here.
    ASSERT_EQ(d.Star.size(), 3u) << file;
    EXPECT_LT(d.Star[0], d.Star[1]) << file;
    EXPECT_LT(d.Star[1], d.Star[2]) << file;
    std::set<int> ids;
    int bricks = 0;
    for (const DataItem& c : d.Stage) {
      // insert returns false in second when the ID is already in the set, which is how two cells
      // on one spot show up.
      EXPECT_TRUE(ids.insert(c.ID).second) << file << ": two cells at ID " << c.ID;
      // The range of typeID depends on the family: 0 to 10 for type 1, 0 to 5 for type 2, 0 to 24
      // for type 3. The refusal test below uses the first value past each range: 11, 6 and 25.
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
      // Type 2 cells carry no hit count that matters here, so they neither need a positive num nor
      // count as a brick. A level made of them alone would fail the check after the loop.
      if (c.type != 2) {
        ++bricks;
        EXPECT_GT(c.num, 0) << file << " ID " << c.ID;
      }
      // A row has 11 cells and IDs run from the top, so 1 to 33 fill grid rows 23, 22 and 21. ID
      // 34 is the first cell of row 20.
      EXPECT_GT(c.ID, 33) << file << ": a cell in the rows that are never shown";
    }
    EXPECT_GT(bricks, 0) << file;
  }
  eng::Resources::setStreamingDirs(saved);
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(*numbers.begin(), 1);
  // For distinct numbers starting at 1 the size equals the largest only when none is left out: {1,
  // 2, 4} has size 3 but ends in 4.
  EXPECT_EQ(static_cast<int>(numbers.size()), *numbers.rbegin()) << "level numbers have a gap";
  EXPECT_EQ(*numbers.rbegin(), 150) << "the map offers 150 levels";
}

// Bad level files: each is refused with one error that names the file and the member at
// fault, before anything of it reaches a board.
TEST(LevelFiles, BadFilesAreRefusedNamingFileAndMember) {
  // A valid cell, so that the cases about stars can fail through their stars alone.
  const std::string cell = R"({"ID":215,"type":1,"typeID":0,"num":3,"bOpen":true})";
  // Pastes raw JSON text unchecked, which lets a case put a value of the wrong type or size in
  // either place. The stage text goes inside the array brackets, so several cells are joined with
  // commas.
  auto level = [](const std::string& star, const std::string& stage) {
    return R"({"Level":"1","Star":)" + star + R"(,"Stage":[)" + stage + "]}";
  };
  std::string huge = level("[1,2,3]", cell);
  // The spaces go in before the closing brace, where JSON allows them. The text stays well formed
  // and its length is the one thing wrong with it.
  huge.insert(huge.size() - 1, std::string(level::kMaxFileBytes, ' '));
  // The length is given because the literal contains null bytes; without it the string would end
  // at the first one, after 8 bytes.
  std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
  // member is the piece of the error message that must appear, either a path such as Stage[0].num
  // or a phrase. Limits are probed from just outside: 265 follows the last ID, 264, and 2^31-1
  // fits an int yet is still refused as a count or a star.
  struct Case {
    const char* what;
    std::string text;
    const char* member;
  } cases[] = {
      {"truncated", level("[1,2,3]", cell).substr(0, 40), "not valid JSON"},
      {"binary", binary, "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"not an object", "[1,2,3]", "expected"},
      {"stars as text", level("\"10,20,30\"", cell), "Star"},
      {"count as text", level("[1,2,3]", R"({"ID":215,"type":1,"typeID":0,"num":"3"})"), "Stage[0].num"},
      {"number beyond double", level("[1,2,3]", R"({"ID":215,"type":1,"typeID":0,"num":1e309})"), "not valid JSON"},
      {"count 2^31", level("[1,2,3]", R"({"ID":215,"type":1,"typeID":0,"num":2147483648})"), "Stage[0].num"},
      {"count 2^31-1", level("[1,2,3]", R"({"ID":215,"type":1,"typeID":9,"num":2147483647})"), "Stage[0].num"},
      {"negative count", level("[1,2,3]", R"({"ID":215,"type":1,"typeID":0,"num":-1})"), "Stage[0].num"},
      {"star -2^31", level("[-2147483648,2,3]", cell), "Star[0]"},
      {"star 2^31-1", level("[1,2,2147483647]", cell), "Star[2]"},
      {"two stars", level("[1,2]", cell), "Star"},
      {"falling stars", level("[3,2,1]", cell), "ascending"},
      {"ID 0", level("[1,2,3]", R"({"ID":0,"type":1,"typeID":0,"num":3})"), "Stage[0].ID"},
      {"ID 265", level("[1,2,3]", R"({"ID":265,"type":1,"typeID":0,"num":3})"), "Stage[0].ID"},
      {"ID -1", level("[1,2,3]", R"({"ID":-1,"type":1,"typeID":0,"num":3})"), "Stage[0].ID"},
      {"duplicate ID", level("[1,2,3]", cell + "," + R"({"ID":100,"type":1,"typeID":0,"num":3})" + "," + cell),
       "Stage[2].ID 215 is taken by Stage[0]"},
      {"unknown family", level("[1,2,3]", R"({"ID":215,"type":4,"typeID":0,"num":3})"), "Stage[0].type"},
      {"unknown brick", level("[1,2,3]", R"({"ID":215,"type":1,"typeID":11,"num":3})"), "Stage[0].typeID"},
      {"unknown item", level("[1,2,3]", R"({"ID":215,"type":2,"typeID":6,"num":0})"), "Stage[0].typeID"},
      {"unknown colour", level("[1,2,3]", R"({"ID":215,"type":3,"typeID":25,"num":3})"), "Stage[0].typeID"},
      {"negative variant", level("[1,2,3]", R"({"ID":215,"type":2,"typeID":-1,"num":0})"), "Stage[0].typeID"},
      {"huge file", huge, "bytes"},
  };
  // The process ID keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("bv-levels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Level");
  const auto saved = eng::Resources::streamingDirs();
  eng::Resources::setStreamingDirs({dir.string()});
  for (const Case& c : cases) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file. Every case overwrites the same file, and binary mode keeps its bytes
    // unchanged.
    std::ofstream(dir / "Level" / "Level_1_cfg.json", std::ios::binary | std::ios::trunc) << c.text;
    try {
      level::load(1);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const eng::Error& e) {
      const std::string m = e.what();
      // rfind with position 0 can match only at the very start, so this is a "begins with" test.
      EXPECT_EQ(m.rfind("Level/Level_1_cfg.json: ", 0), 0u) << c.what << ": " << m;
      EXPECT_NE(m.find(c.member), std::string::npos) << c.what << ": " << m;
    }
  }
  // A file that is not there says so.
  try {
    level::load(2);
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const eng::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Level/Level_2_cfg.json"), std::string::npos) << e.what();
  }
  // The edges that are fine: a full grid of strong cells, scores up to the top.
  std::string full;
  // Fills all 24 rows of 11 cells, with the last type 3 variant and the largest count allowed. The
  // comma goes before each cell but the first.
  for (int id = 1; id <= level::kMaxId; ++id)
    full += (id > 1 ? "," : "") + std::string(R"({"ID":)") + std::to_string(id) + R"(,"type":3,"typeID":24,"num":)" +
            std::to_string(level::kMaxCount) + "}";
  // Two equal stars are accepted by the loader, although the shipped files are held to a strict
  // rise.
  std::ofstream(dir / "Level" / "Level_1_cfg.json", std::ios::trunc) << level("[0,0,100000000]", full);
  EXPECT_EQ(level::load(1).Stage.size(), 264u);
  eng::Resources::setStreamingDirs(saved);
  std::filesystem::remove_all(dir);
}

// The levels that have a file come from listing the folders, so that a stored unlock number
// (999999999 from a bricked save) is answered by the files there are, not by trying every
// number below it.
TEST(LevelFiles, TheLastPlayableLevelComesFromTheFilesThereAre) {
  const auto dir = std::filesystem::temp_directory_path() / ("bv-numbers-" + std::to_string(::getpid()));
  // Process IDs get reused, and a file left by an earlier run would add a number to the listing.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "shipped" / "Level");
  std::filesystem::create_directories(dir / "edited");
  const std::string any = R"({"Level":"1","Star":[1,2,3],"Stage":[]})";
  for (int n : {1, 2, 3, 7})
    std::ofstream(dir / "shipped" / "Level" / ("Level_" + std::to_string(n) + "_cfg.json")) << any;
  // Edited levels lie directly in their folder, while shipped ones sit in a Level folder below the
  // streaming root.
  std::ofstream(dir / "edited" / "Level_40_cfg.json") << any;
  // Names that are no level file of a number.
  for (const char* name : {"Level_x_cfg.json", "Level_-4_cfg.json", "Level_99999999999_cfg.json", "Level_50.json"})
    std::ofstream(dir / "edited" / name) << any;
  const auto saved = eng::Resources::streamingDirs();
  eng::Resources::setStreamingDirs({(dir / "shipped").string()});
  EXPECT_EQ(level::levelNumbers(), (std::vector<int>{1, 2, 3, 7}));
  // The answer is the largest existing number not above the one asked for, and 1 when asked for
  // less than 1. With files 1, 2, 3 and 7, asking for 6 gives 3 and asking for 8 gives 7.
  struct Case {
    int asked, playable;
  } shipped[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 3}, {6, 3}, {7, 7}, {8, 7}, {999999999, 7}, {2147483647, 7}};
  for (const Case& c : shipped) EXPECT_EQ(level::lastPlayableUpTo(c.asked), c.playable) << c.asked;
  EXPECT_EQ(level::highestLevel(), 7);

  level::setEditedFolder((dir / "edited").string());
  // 40 and not 50, because Level_50.json lacks the _cfg part; the eleven-digit name is skipped
  // since its number does not fit an int.
  EXPECT_EQ(level::highestLevel(), 40);
  EXPECT_EQ(level::lastPlayableUpTo(2147483647), 40);
  // Shipped and edited numbers are searched together: 40 is too high for 39, so the answer drops
  // to the shipped 7.
  EXPECT_EQ(level::lastPlayableUpTo(39), 7);
  // A test level counts as playable under its number without having a file.
  level::setTestLevel(999999999, level::parse(any, "test"));
  EXPECT_EQ(level::lastPlayableUpTo(2147483647), 999999999);
  // The test level and the edited folder outlive this test unless cleared, and would change the
  // answers other tests get.
  level::clearTestLevel();
  level::setEditedFolder("");
  eng::Resources::setStreamingDirs(saved);
  std::filesystem::remove_all(dir);
}

// The grid maths: an ID's cell, its position on the board and back, on the board and on the
// editor's downward grid; a point off a cell's centre finds the nearest cell.
TEST(LevelGrid, CellsAndPositionsAreInverses) {
  for (int id = 1; id <= level::kMaxId; ++id) {
    const int r = level::row(id), c = level::column(id);
    // level::id counts rows from the top while level::row counts from the bottom, hence 23 - r. ID
    // 1 is in row 23, column 0, and comes back as id(0, 0).
    ASSERT_EQ(level::id(23 - r, c), id);
    EXPECT_EQ(level::cellOf(level::position(r, c)), (level::Cell{r, c})) << "ID " << id;
  }
  EXPECT_EQ(level::position(0, 0), (eng::Vec2{-320, -320})) << "row 0 sits at the loss side, column 0 at the left";
  // Cells are 64 apart starting at -320: 10 * 64 - 320 = 320 and 23 * 64 - 320 = 1152.
  EXPECT_EQ(level::position(23, 10), (eng::Vec2{320, 1152}));
  EXPECT_EQ(level::cellOf({-320 + 31, 64 * 3 - 320 - 31}), (level::Cell{3, 0})) << "within half a cell";
  // Points outside are not clamped to the board. -40 is 0.625 of a cell left of column 0 and must
  // round to -1; cutting off the fraction would give 0.
  EXPECT_EQ(level::cellOf({-320 - 40, -320 - 70}), (level::Cell{-1, -1})) << "outside the board";
  // One cell below row 0 (-320 - 64), with the loss line one cell further down.
  EXPECT_FLOAT_EQ(EnemyBox::kDangerY, -384);
  EXPECT_FLOAT_EQ(EnemyBox::kLossY, -448);

  // The first pair is the centre of cell (0, 0), the second the step per column and per row. Row
  // 2, column 1 is therefore at -335 + 45 = -290 and 552 - 2 * 45 = 462.
  constexpr level::Grid editor{{-335, 552}, {45, -45}};  // rows counted downward
  EXPECT_EQ(editor.position(2, 1), (eng::Vec2{-290, 462}));
  // 20 is less than half the 45 step, so the point still belongs to the same cell despite the
  // negative row step.
  EXPECT_EQ(editor.cellOf({-290 + 20, 462 - 20}), (level::Cell{2, 1}));
}

}  // namespace
