// The file log: every engine line reaches this start-up's file, plain lines show on screen,
// and only the newest files survive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "debug/gdk_logger.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes as written, so the checks on the first position and on the last five
// characters are exact.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the file is on disk when the next
// line runs.
void touch(const fs::path& p) { std::ofstream(p) << "old"; }

class LoggerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::error_code ec;
    // Files of earlier runs would upset the counts and names below. The error_code form reports a
    // failure without throwing.
    fs::remove_all(gdk_logger::logFolder(), ec);
  }
};
}  // namespace

TEST_F(LoggerTest, EveryEngineLineGoesToTheFileAndOnlyPlainLinesToTheScreen) {
  auto* logger = scene().createChild("Logger")->addComponent<gdk_logger>();
  frames(1);
  const fs::path file = logger->outpath;
  EXPECT_EQ(file.parent_path(), gdk_logger::logFolder());
  // Fourteen digits and ".txt" make 18. A "-2" suffix would make it longer, but the folder was
  // emptied, so no name is taken.
  EXPECT_EQ(file.filename().string().size(), 18u) << file;  // yyyyMMddHHmmss.txt
  eng::Log::info("ball count 12");
  eng::Log::warning("slow frame");
  eng::Log::error("level 7 missing");
  frames(1);
  std::string text = readAll(file);
  EXPECT_EQ(text.find(logger->outpath), 0u);  // the first line names the file itself
  for (const char* line : {"ball count 12\n", "slow frame\n", "level 7 missing\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The file takes all three levels, while the screen list takes only the info line.
  auto shown = gdk_logger::lines();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "ball count 12"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "slow frame"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "level 7 missing"), shown.end());
  // This destroys the logger, so its pointer is not used afterwards; the path was copied into file
  // beforehand.
  eng::World::get().reset();  // the logger's node goes: "Quit" is the last line written
  text = readAll(file);
  EXPECT_EQ(text.substr(text.size() - 5), "Quit\n");
}

TEST_F(LoggerTest, TheScreenHoldsAtMostTwentyOneLinesNewestLast) {
  for (int i = 0; i < 30; ++i) gdk_logger::Log({"line", std::to_string(i)});
  auto shown = gdk_logger::lines();
  ASSERT_EQ(shown.size(), 21u);
  EXPECT_EQ(shown.front(), "line, 9");
  EXPECT_EQ(shown.back(), "line, 29");
}

TEST_F(LoggerTest, TwoStartsInOneSecondKeepBothFiles) {
  fs::path folder = gdk_logger::logFolder();
  fs::create_directories(folder);
  std::time_t when = 1'800'000'000;
  fs::path first = gdk_logger::fileFor(folder, when);
  // The second name differs only because the first file now exists; fileFor looks at the folder
  // and creates nothing itself.
  touch(first);
  fs::path second = gdk_logger::fileFor(folder, when);
  EXPECT_NE(first, second);
  EXPECT_EQ(second.stem().string(), first.stem().string() + "-2");
  EXPECT_TRUE(fs::exists(first));
}

TEST_F(LoggerTest, PruningKeepsTheNewestFilesAndLeavesOtherFilesAlone) {
  fs::path folder = gdk_logger::logFolder();
  fs::create_directories(folder);
  for (const char* name : {"20261201000000.txt", "20261202000000.txt", "20261202000000-2.txt", "20261202000000-10.txt",
                           "20261203000000.txt", "notes.txt", "2026.txt"})
    touch(folder / name);
  // The three newest are 1203, then 1202 with suffix 10, then 1202 with suffix 2. Suffixes
  // therefore count as numbers, and the name without one is the oldest of its second. The two
  // names without a full time stamp are neither counted nor deleted.
  gdk_logger::prune(folder, 3);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  // Sorted as plain text just to compare, because directory order is unspecified; this puts "-10"
  // before "-2" and says nothing about age.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"2026.txt", "20261202000000-10.txt", "20261202000000-2.txt",
                                            "20261203000000.txt", "notes.txt"}));
}

TEST_F(LoggerTest, EachStartPrunesTheFolderToTheKeptCount) {
  fs::path folder = gdk_logger::logFolder();
  fs::create_directories(folder);
  // Five files more than are kept, all dated 2020 and so older than the new one. With the logger's
  // own file the folder is six over, and the oldest have to go.
  for (int day = 1; day <= gdk_logger::kKeepFiles + 5; ++day) {
    char name[32];
    std::snprintf(name, sizeof name, "202001%02d000000.txt", day);
    touch(folder / name);
  }
  auto* logger = scene().createChild("Logger")->addComponent<gdk_logger>();
  frames(1);
  int count = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    (void)e;
    ++count;
  }
  EXPECT_EQ(count, gdk_logger::kKeepFiles);
  EXPECT_TRUE(fs::exists(logger->outpath));  // this start's own file is among them
  EXPECT_FALSE(fs::exists(folder / "20200101000000.txt"));
}

TEST_F(LoggerTest, AnUnwritableFolderGivesOneWarningAndTheGameGoesOn) {
  fs::path folder = gdk_logger::logFolder();
  fs::create_directories(folder.parent_path());
  // The folder cannot be created while a file has its name, so the logger has nowhere to write.
  touch(folder);  // a plain file where the folder should be
  scene().createChild("Logger")->addComponent<gdk_logger>();
  frames(2);
  eng::Log::info("still running");
  frames(1);
  int warnings = 0;
  for (const auto& l : lines) warnings += l.find("cannot be created") != std::string::npos;
  // Several frames and a further line have passed, so the warning must not be repeated for each of
  // them.
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(errors.empty());
  fs::remove(folder);
}
