/*
 * Finds level files by number, reads them and checks them. load() and exists() look in the same
 * order: the play-test level, then the edited folder, then the streaming assets. Text from a file
 * passes through parse(), which turns the JSON into a record and hands it to validate(); the
 * play-test level is given back as it was set. Those two overrides are the shared state, and the
 * reset registered at the end clears them.
 */
#include "gameplay/level_data.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "data/game_data.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/process_state.h"
#include "engine/resources.h"
#include "framework/gdk_load.h"
#include "framework/gdk_www.h"
#include "framework/json_record.h"

namespace level {

namespace fs = std::filesystem;

std::string filePath(int level) { return "Level/Level_" + std::to_string(level) + "_cfg.json"; }

std::string templatePath(int type, int typeID) {
  // A coloured brick's typeID is colour times 5 plus shape, and only the shape picks the template:
  // 13 gives "Prefabs/Type1/type_1_3".
  if (type == 3) return "Prefabs/Type1/type_1_" + std::to_string(typeID % 5);
  return "Prefabs/Type" + std::to_string(type) + "/type_" + std::to_string(type) + "_" + std::to_string(typeID);
}

std::string colouredSprite(int typeID) {
  return "UI/Brick/tq_brick_3_" + std::to_string(typeID / 5) + "_" + std::to_string(typeID % 5);
}

int lastVariant(int type) {
  switch (type) {
    case 1:
      return 10;
    case 2:
      return 5;
    case 3:
      return 24;
    default:
      return -1;
  }
}

namespace {
std::string cellName(size_t i, const char* member) { return "Stage[" + std::to_string(i) + "]." + member; }
}  // namespace

// Throws at the first fault, and the order of the checks matters: the number of stars is tested
// before Star is indexed, and the ID range before seen is.
void validate(const LevelData& data, const std::string& where) {
  auto fail = [&](const std::string& what) { throw eng::Error(where + ": " + what); };
  if (data.Star.size() != 3) fail("\"Star\" must hold 3 scores, it holds " + std::to_string(data.Star.size()));
  for (size_t k = 0; k < 3; ++k)
    if (data.Star[k] < 0 || data.Star[k] > kMaxScore)
      fail("Star[" + std::to_string(k) + "] " + std::to_string(data.Star[k]) + " lies outside 0 to " +
           std::to_string(kMaxScore));
  if (data.Star[0] > data.Star[1] || data.Star[1] > data.Star[2]) fail("\"Star\" scores must be ascending");
  if (data.Stage.size() > static_cast<size_t>(kMaxId))
    fail("\"Stage\" holds " + std::to_string(data.Stage.size()) + " cells, the grid has 264");
  // Zero marks a free ID, which is why the index is stored plus 1: the cell Stage[0] is held as 1
  // and still counts as taken.
  std::array<int, kMaxId + 1> seen{};  // 1 + the index of the cell at each ID
  for (size_t i = 0; i < data.Stage.size(); ++i) {
    const DataItem& c = data.Stage[i];
    if (c.ID < 1 || c.ID > kMaxId) fail(cellName(i, "ID") + " " + std::to_string(c.ID) + " lies outside 1 to 264");
    if (int prev = seen[static_cast<size_t>(c.ID)])
      fail(cellName(i, "ID") + " " + std::to_string(c.ID) + " is taken by Stage[" + std::to_string(prev - 1) +
           "] already");
    seen[static_cast<size_t>(c.ID)] = static_cast<int>(i) + 1;
    // An unknown type has -1 as its last variant and must stop here, or the next check would blame
    // the typeID.
    if (lastVariant(c.type) < 0) fail(cellName(i, "type") + " " + std::to_string(c.type) + " is not 1, 2 or 3");
    if (c.typeID < 0 || c.typeID > lastVariant(c.type))
      fail(cellName(i, "typeID") + " " + std::to_string(c.typeID) + " lies outside 0 to " +
           std::to_string(lastVariant(c.type)) + " for type " + std::to_string(c.type));
    if (c.num < 0 || c.num > kMaxCount)
      fail(cellName(i, "num") + " " + std::to_string(c.num) + " lies outside 0 to " + std::to_string(kMaxCount));
  }
}

bool hasSomethingToPlay(const LevelData& data) {
  // Items do not count. ID 33 is still hidden in row 21; ID 34 is the first that shows, in row 20.
  for (const DataItem& c : data.Stage)
    if ((c.type == 1 || c.type == 3) && c.ID > kHiddenIds && c.num > 0) return true;
  return false;
}

namespace {
// A function-local static is built at its first use, so a static initialiser elsewhere may call in
// before this code's own have run.
std::string& editedDir() {
  static std::string d;
  return d;
}
std::optional<std::pair<int, LevelData>>& testLevel() {
  static std::optional<std::pair<int, LevelData>> t;
  return t;
}
// An empty result means that no folder is set or no regular file is there, and load() then turns
// to the streaming assets. The error code keeps a failed lookup from throwing.
std::string editedFile(int level) {
  if (editedDir().empty()) return "";
  std::error_code ec;
  std::string f = editedDir() + "/Level_" + std::to_string(level) + "_cfg.json";
  return std::filesystem::is_regular_file(f, ec) ? f : "";
}

}  // namespace

LevelData parse(const std::string& text, const std::string& where) {
  if (text.size() > kMaxFileBytes)
    throw eng::Error(where + ": the file holds " + std::to_string(text.size()) + " bytes, a level file at most " +
                     std::to_string(kMaxFileBytes));
  LevelData data;
  try {
    data = jsonrec::fromText<LevelData>(text);
  } catch (const std::exception& e) {
    throw eng::Error(where + ": " + e.what());
  }
  // Kept outside the try block: validate() already names the source in its message, and the catch
  // would add it a second time.
  validate(data, where);
  return data;
}

void setEditedFolder(const std::string& dir) { editedDir() = dir; }
const std::string& editedFolder() { return editedDir(); }
void setTestLevel(int level, LevelData data) { testLevel() = std::make_pair(level, std::move(data)); }
void clearTestLevel() { testLevel().reset(); }

LevelData load(int level) {
  if (testLevel() && testLevel()->first == level) return testLevel()->second;
  // A broken edited file raises its error from here; the streaming assets are not tried in its
  // place.
  if (std::string f = editedFile(level); !f.empty()) {
    eng::Log::info("__X__:" + f);
    return loadFile(f);
  }
  const std::string path = filePath(level);
  return parse(gdk_www::Instance().loadJson(path), path);
}

bool exists(int level) {
  if (level < 1) return false;
  if (testLevel() && testLevel()->first == level) return true;
  return !editedFile(level).empty() || !eng::Resources::streamingFile(filePath(level)).empty();
}

namespace {
// The level number of a file name "Level_<n>_cfg.json", or nothing.
std::optional<int> numberOfFile(const std::string& name) {
  const std::string head = "Level_", tail = "_cfg.json";
  // The length test demands at least one character between head and tail ("Level_7_cfg.json" has
  // 16 against 15) and keeps the size subtractions from wrapping below zero.
  if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return std::nullopt;
  const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  auto n = eng::parseNumber<int>(digits);
  if (!n || *n < 1) return std::nullopt;
  return n;
}

void addFolder(const std::string& dir, std::vector<int>& out) {
  std::error_code ec;
  // A missing or unreadable folder ends the loop without an error and adds nothing more.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (auto n = numberOfFile(it->path().filename().string()); n && it->is_regular_file(ec)) out.push_back(*n);
}
}  // namespace

std::vector<int> levelNumbers() {
  std::vector<int> out;
  for (const std::string& d : eng::Resources::streamingDirs()) addFolder(d + "/Level", out);
  if (!editedDir().empty()) addFolder(editedDir(), out);
  if (testLevel()) out.push_back(testLevel()->first);
  std::sort(out.begin(), out.end());
  // unique() drops only equal neighbours, so the sort must come first; a level found in two
  // folders is then listed once.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int highestLevel() {
  const std::vector<int> all = levelNumbers();
  return all.empty() ? 1 : all.back();
}

int lastPlayableUpTo(int level) {
  if (level <= 1) return 1;
  if (exists(level)) return level;
  const std::vector<int> all = levelNumbers();
  if (all.empty()) {
    // Folders that cannot be listed: a few numbers below are looked at, never all of them.
    for (int k = level - 1; k > 1 && k >= level - 1000; --k)
      if (exists(k)) return k;
    return 1;
  }
  // upper_bound() finds the first number above level, and the one before it is the answer: with
  // files 3, 5 and 9, level 7 gives 5 and level 2 gives 1.
  auto it = std::upper_bound(all.begin(), all.end(), level);
  return it == all.begin() ? 1 : *std::prev(it);
}

LevelData loadFile(const std::string& file) {
  std::error_code ec;
  const auto bytes = fs::file_size(file, ec);
  // A size that cannot be read is passed over here; parse() measures the text again once it is
  // loaded.
  if (!ec && bytes > kMaxFileBytes)
    throw eng::Error(file + ": the file holds " + std::to_string(bytes) + " bytes, a level file at most " +
                     std::to_string(kMaxFileBytes));
  return parse(eng::Resources::readFile(file), file);
}

namespace {
// A save unlocks no level above the highest that has a file.
const bool kHighestLevel = (GameData::setHighestLevelSource(&highestLevel), true);
// Registered during static initialisation. The reset drops both overrides, so load() goes back to
// the streaming assets.
const bool kProcessState = eng::ProcessState::add({"level files", eng::ResetStage::Game, eng::Lifetime::Process, [] {
                                                     editedDir().clear();
                                                     testLevel().reset();
                                                   }});
}  // namespace

}  // namespace level
