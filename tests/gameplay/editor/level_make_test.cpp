// The level editor's number fields and its level file writer.
#include "gameplay/editor/level_make.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/error.h"

namespace fs = std::filesystem;

// Blanks around the number and a leading sign are accepted, but one stray character refuses the
// whole text instead of giving the part before it. 9999999999 is refused because it does not fit
// an int.
TEST(LevelEditorFields, OnlyWholeNumbersCount) {
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  for (Case c :
       {Case{"12", 12}, Case{" 7 ", 7}, Case{"-3", -3}, Case{"+4", 4}, Case{"0", 0}, Case{"", std::nullopt},
        Case{"  ", std::nullopt}, Case{"12a", std::nullopt}, Case{"1e3", std::nullopt}, Case{"3.5", std::nullopt},
        Case{"-", std::nullopt}, Case{"9999999999", std::nullopt}, Case{"../1", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(editor::fieldNumber(c.text), c.want);
  }
}

TEST(LevelEditorFile, WriteReplacesWholeOrLeavesTheOldFile) {
  fs::path dir = fs::temp_directory_path() / ("bv-editor-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "out" / "Level_3_cfg.json";
  LevelData d;
  d.Level = "3";
  d.Star = {1, 2, 3};
  d.Stage.push_back(DataItem{259, 3, 7, 3, true});
  editor::writeLevelFile(d, file.string());
  auto read = [](const fs::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const std::string first = read(file);
  EXPECT_EQ(
      first,
      "{\"Level\":\"3\",\"Star\":[1,2,3],\"Stage\":[{\"ID\":259,\"type\":3,\"typeID\":7,\"num\":3,\"bOpen\":true}]}");

  // A temporary file that cannot be made (a folder stands in its place): an error naming the
  // level file, and the saved level is untouched.
  fs::create_directories(file.string() + ".tmp");
  d.Stage.clear();
  try {
    editor::writeLevelFile(d, file.string());
    ADD_FAILURE() << "the write should fail";
  } catch (const eng::Error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(read(file), first);

  // A disk that fills up while the file is written (a file size limit stands in for it): the
  // same error, the saved level untouched, and no half-written temporary file left behind.
  fs::remove_all(file.string() + ".tmp");
  for (int id = 1; id <= 264; ++id) d.Stage.push_back(DataItem{id, 3, 24, 999999, true});
  {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const sighandler_t oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    lim.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &lim);
    EXPECT_THROW(editor::writeLevelFile(d, file.string()), eng::Error);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
  }
  EXPECT_EQ(read(file), first);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  fs::remove_all(dir);
}

// Six rows of 11 cells are 66 IDs, so the entry with ID 78 shows at 78 + 66 = 144 and no longer at
// 78.
TEST(LevelEditorGrid, SixRowShiftShowsEachEntryOnceSixRowsLower) {
  LevelData d;
  d.Stage = {DataItem{78, 1, 0, 4, true}, DataItem{250, 2, 0, 0, true}};
  EXPECT_EQ(editor::entryFor(d, 78, false)->ID, 78);
  EXPECT_EQ(editor::entryFor(d, 144, false), nullptr);
  EXPECT_EQ(editor::entryFor(d, 144, true)->ID, 78);
  EXPECT_EQ(editor::entryFor(d, 78, true), nullptr);
  EXPECT_EQ(editor::entryFor(d, 250, true), nullptr);  // shifted past the last row
}
