#pragma once
// The level file "Level/Level_<n>_cfg.json" and the geometry of the board grid.
//
// The grid has 24 rows of 11 cells in the file, numbered 1 to 264 row by row from the top
// left. On the board row 0 is the bottom row; IDs 254 to 264 land there and IDs 1 to 33 in
// rows 21 to 23, which are never shown. A cell is 64 units wide and high.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "framework/json_record.h"

/// One occupied cell of a level file.
struct DataItem {
  int ID = 0;         ///< 1 to 264
  int type = 0;       ///< 1 numbered brick, 2 item, 3 coloured brick
  int typeID = 0;     ///< the variant within the family
  int num = 0;        ///< hit count (types 1 and 3)
  bool bOpen = true;  ///< starting state of a lock cell (type 1 variants 5, 7 and 10)
};
JSON_RECORD(DataItem, ID, type, typeID, num, bOpen)

/// A whole level file.
struct LevelData {
  std::string Level;            ///< the level's number as text (written by the editor)
  std::vector<int> Star;        ///< scores for one, two and three stars, ascending
  std::vector<DataItem> Stage;  ///< the occupied cells
};
JSON_RECORD(LevelData, Level, Star, Stage)

namespace level {

inline constexpr int kColumns = 11;
inline constexpr int kFileRows = 24;
inline constexpr int kMaxId = kColumns * kFileRows;  // 264
inline constexpr float kCell = 64;

/// Numbered-brick variants (type 1) that behave apart from their count.
inline constexpr int kPlusMinusBrick = 7;  ///< hits count up or down by the state of its lock
inline constexpr int kBombBrick = 9;       ///< clears its eight neighbours when it breaks
/// The item variant (type 2) of iron: it does nothing, never sinks and never leaves.
inline constexpr int kIronItem = 4;
/// The numbered-brick variants that carry a lock: it opens and shuts once a turn.
inline constexpr std::array<int, 3> kLockBricks{5, kPlusMinusBrick, 10};
/// Whether a numbered brick of variant `typeID` carries a lock.
constexpr bool hasLock(int typeID) {
  for (int code : kLockBricks)
    if (code == typeID) return true;
  return false;
}

/// The streaming-assets path of level n: "Level/Level_7_cfg.json".
std::string filePath(int level);
/// Column 0..10 from the left.
inline int column(int id) { return (id - 1) % kColumns; }
/// Board row: 23 for IDs 1..11, 0 for IDs 254..264.
inline int row(int id) { return 23 - (id - 1) / kColumns; }
/// The row label kept by the cell (starting row minus 6); tools select by it.
inline int labelRow(int id) { return 17 - (id - 1) / kColumns; }
/// The ID of the cell in file row `fileRow` (0 for IDs 1..11) and column `col`: the inverse of
/// column() and (23 - row()).
inline int id(int fileRow, int col) { return fileRow * kColumns + col + 1; }

/// A cell of a grid: its row and column.
struct Cell {
  int row = 0, col = 0;
  bool operator==(const Cell&) const = default;
};

/// A grid of cells laid out in a node's local units: the centre of cell (0, 0) and the step to
/// the next column and the next row (a negative y step counts rows downward).
struct Grid {
  eng::Vec2 origin;
  eng::Vec2 step;

  /// The centre of a cell.
  constexpr eng::Vec2 position(int row, int col) const { return {origin.x + step.x * col, origin.y + step.y * row}; }
  /// The cell whose centre is nearest `pos` (it may lie outside the level's rows and columns).
  Cell cellOf(eng::Vec2 pos) const {
    return {static_cast<int>(std::lround((pos.y - origin.y) / step.y)),
            static_cast<int>(std::lround((pos.x - origin.x) / step.x))};
  }
};

/// The board: rows count upward from row 0 at the loss side, column 0 at the left, one cell
/// every kCell units.
inline constexpr Grid kBoard{{-320, -320}, {kCell, kCell}};
/// Position in the board node's local units.
inline eng::Vec2 position(int row, int col) { return kBoard.position(row, col); }
/// The board cell at a position in the board node's local units.
inline Cell cellOf(eng::Vec2 pos) { return kBoard.cellOf(pos); }
/// The template path, also the pool key, of a cell kind.
std::string templatePath(int type, int typeID);
/// The coloured-brick sprite of a type 3 variant: "UI/Brick/tq_brick_3_<colour>_<shape>".
std::string colouredSprite(int typeID);

/// The largest level file read; a full grid takes about 16 KB.
inline constexpr size_t kMaxFileBytes = 256 * 1024;
/// The highest hit count of a cell, and the highest star score.
inline constexpr int kMaxCount = 999999;
inline constexpr int kMaxScore = 100000000;
/// The highest variant of each cell family: numbered bricks 0..10, items 0..5, coloured
/// bricks 0..24 (five colours of five shapes). -1 for an unknown family.
int lastVariant(int type);

/// Checks a level record: three ascending star scores in 0..kMaxScore; every cell at an ID in
/// 1..264, at most one cell per ID, of a known family and variant, with a hit count in
/// 0..kMaxCount. Raises eng::Error naming `where` and the first faulty member.
void validate(const LevelData& data, const std::string& where);
/// IDs 1 to kHiddenIds lie in the rows that are never shown.
inline constexpr int kHiddenIds = 33;
/// True when the level holds something to play: a brick (type 1 or 3) with a count above 0 at
/// an ID that comes into view. A level without one could only be won at once, for nothing.
bool hasSomethingToPlay(const LevelData& data);
/// Reads and checks a level file from the streaming-assets folders. Raises eng::Error naming
/// the file for a missing or oversized file, broken JSON, a wrong member kind or a failed
/// check.
LevelData load(int level);
/// The checks of load() on a level file's text; errors name `where`.
LevelData parse(const std::string& text, const std::string& where);
/// Whether a level file for `level` ships (or is supplied through --streaming-assets, the
/// edited folder or the play-test level).
bool exists(int level);

/// A folder whose "Level_<n>_cfg.json" files come before the streaming assets (the level
/// editor's out folder, with --edited-levels); "" for none.
void setEditedFolder(const std::string& dir);
const std::string& editedFolder();
/// A level held in memory that load() and exists() give for its number instead of any file
/// (the editor's play-test); clearTestLevel() ends it.
void setTestLevel(int level, LevelData data);
void clearTestLevel();
/// The numbers of every level that has a file (shipped, supplied, edited or the play-test
/// level), ascending; read from the folders at each call.
std::vector<int> levelNumbers();
/// The highest of levelNumbers() (1 when there is none).
int highestLevel();
/// The highest level up to `level` that has a file (1 when none has). Its work follows the
/// number of level files, never the size of `level`.
int lastPlayableUpTo(int level);
/// Reads and checks a level file at a full path, as load() does (the size cap first, before
/// the file is read); errors name the file.
LevelData loadFile(const std::string& file);

}  // namespace level
