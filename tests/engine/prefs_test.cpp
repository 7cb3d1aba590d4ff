#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/error.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {
class PrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("bv-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.sqlite").string();
  }
  void TearDown() override {
    Prefs::close();
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  fs::path dir;
  std::string file;
};
}  // namespace

TEST_F(PrefsTest, ValuesDefaultsAndDeletion) {
  Prefs::open(file);
  auto& p = Prefs::get();
  EXPECT_EQ(p.getInt("coin"), 0);
  EXPECT_EQ(p.getInt("coin", 7), 7);
  EXPECT_EQ(p.getString("name"), "");
  EXPECT_FALSE(p.hasKey("coin"));
  p.setInt("coin", 120);
  p.setFloat("vol", 0.25f);
  p.setString("list", "[{\"index\":1}]");
  EXPECT_EQ(p.getInt("coin"), 120);
  EXPECT_FLOAT_EQ(p.getFloat("vol"), 0.25f);
  EXPECT_FLOAT_EQ(p.getFloat("coin"), 120.f) << "ints read as floats";
  EXPECT_EQ(p.getString("coin", "d"), "d") << "a number read as text gives the default";
  EXPECT_EQ(p.getInt("list", -1), -1);
  EXPECT_EQ(p.getString("list"), "[{\"index\":1}]");
  p.deleteKey("coin");
  EXPECT_FALSE(p.hasKey("coin"));
  p.deleteAll();
  EXPECT_FALSE(p.hasKey("vol"));
  // Values survive reopening.
  p.setString("kept", "yes");
  Prefs::close();
  Prefs::open(file);
  EXPECT_EQ(Prefs::get().getString("kept"), "yes");
}

TEST_F(PrefsTest, DamagedFileIsKeptAndAFreshStoreStarts) {
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, it is a broken file of some length...........";
  }
  std::string original;
  {
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  Prefs::open(file);
  EXPECT_EQ(Prefs::get().getInt("coin"), 0);
  Prefs::get().setInt("coin", 5);
  EXPECT_EQ(Prefs::get().getInt("coin"), 5);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
  int kept = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find("prefs.sqlite.damaged-") != 0) continue;
    if (e.path().extension() == ".sqlite-wal" || e.path().string().ends_with("-wal") || e.path().string().ends_with("-shm")) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, original) << "the damaged file is kept exactly as it was";
    ++kept;
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(PrefsTest, KillDuringWritesLosesNothingCommitted) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    Prefs::open(file);
    auto& p = Prefs::get();
    for (int n = 1;; ++n) {
      p.setInt("k" + std::to_string(n % 20), n);
      p.setString("s" + std::to_string(n % 20), "value-" + std::to_string(n));
      // Report n only after both writes returned, i.e. were committed.
      if (write(pipefd[1], &n, sizeof n) != sizeof n) _exit(3);
    }
  }
  close(pipefd[1]);
  // Kill once the child has committed a good number of writes (each one is synced to disk,
  // so on a busy machine this can take a while), or after a generous limit.
  int last = 0, n = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (last < 60 && std::chrono::steady_clock::now() < until && read(pipefd[0], &n, sizeof n) == sizeof n) last = n;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(pipefd[0], &n, sizeof n) == sizeof n) last = n;
  close(pipefd[0]);
  ASSERT_GT(last, 20) << "the child made progress before the kill";

  errors.clear();
  Prefs::open(file);
  EXPECT_TRUE(errors.empty()) << "the store is not damaged by a kill";
  auto& p = Prefs::get();
  for (int k = 0; k < 20; ++k) {
    int v = p.getInt("k" + std::to_string(k), -1);
    ASSERT_GT(v, 0) << "key k" << k << " holds a committed value";
    EXPECT_EQ(v % 20, k);
    std::string s = p.getString("s" + std::to_string(k));
    EXPECT_EQ(s.rfind("value-", 0), 0u) << s;
  }
  EXPECT_GE(p.getInt("k" + std::to_string(last % 20)), last) << "the last reported write survived";
}
