#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/error.h"
#include "support/engine_fixture.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {
// The folder name joins the process id and the test name, so tests do not meet each other's
// stores. The engine part is set up first and torn down last, around the store's own life.
class PrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("bv-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused; a store left by an earlier run would answer where a test expects
    // defaults.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "prefs.sqlite").string();
  }
  void TearDown() override {
    // The store is closed before its folder is deleted, and the callback is dropped because a test
    // may have installed a lambda that refers to its own locals.
    Prefs::close();
    Prefs::onStopsSaving(nullptr);
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  fs::path dir;
  std::string file;
};
}  // namespace

// Conversion goes one way: a stored int can be read as a float, but text read as an int, or an int
// read as text, gives the caller's default. So "list" read as an int with default -1 gives -1.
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

// Numbers another program (or an older build) stored beyond what the game reads: each reads
// as the nearest value it can hold, never through an undefined cast.
TEST_F(PrefsTest, StoredNumbersOutsideTheRangeReadAsTheNearestOne) {
  Prefs::open(file);
  Prefs::close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('huge', 2, 1e300), ('tiny', 2, -1e300), ('wide', 1, 9000000000),"
                         "('low', 1, -9000000000), ('nan', 2, NULL), ('ok', 2, 12.75)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Prefs::open(file);
  auto& p = Prefs::get();
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
  } cases[] = {
      {"huge", INT_MAX, FLT_MAX}, {"tiny", INT_MIN, -FLT_MAX}, {"wide", INT_MAX, 9e9f},
      {"low", INT_MIN, -9e9f},    {"ok", 12, 12.75f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.getInt(c.key), c.asInt) << c.key;
    EXPECT_FLOAT_EQ(p.getFloat(c.key), c.asFloat) << c.key;
  }
  EXPECT_EQ(p.getInt("nan", 5), 0) << "a stored NULL is no number, read as 0.0";
}

// A sandbox reads what the store held and takes writes of its own; the file never sees them,
// and ending it brings back the store as it was.
TEST_F(PrefsTest, ASandboxPlaysOnACopyThatIsDroppedAtItsEnd) {
  Prefs::open(file);
  Prefs::get().setInt("coin", 40);
  Prefs::get().setString("levelNote", "[]");
  Prefs::beginSandbox();
  Prefs::beginSandbox();  // a second begin starts nothing
  EXPECT_TRUE(Prefs::inSandbox());
  auto& sb = Prefs::get();
  EXPECT_EQ(sb.getInt("coin"), 40) << "the copy holds the progress";
  sb.transaction([&] {
    sb.setInt("coin", 1040);
    sb.setInt("index", 150);
  });
  sb.deleteKey("levelNote");
  EXPECT_EQ(sb.getInt("coin"), 1040);
  EXPECT_FALSE(sb.inMemory()) << "a sandbox is no failure to save";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = 'index' OR (key = 'coin' AND value <> 40)", -1, &st,
                       nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "the file is untouched";
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  Prefs::endSandbox();
  EXPECT_FALSE(Prefs::inSandbox());
  EXPECT_EQ(Prefs::get().getInt("coin"), 40);
  EXPECT_FALSE(Prefs::get().hasKey("index"));
  EXPECT_TRUE(Prefs::get().hasKey("levelNote"));
  Prefs::get().setInt("coin", 41);  // the file takes writes again
  Prefs::close();
  Prefs::open(file);
  EXPECT_EQ(Prefs::get().getInt("coin"), 41);
}

TEST_F(PrefsTest, DamagedFileIsKeptAndAFreshStoreStarts) {
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, it is a broken file of some length...........";
  }
  // Read back before the store touches the file, to compare byte for byte with the copy set aside.
  std::string original;
  {
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  Prefs::open(file);
  EXPECT_EQ(Prefs::get().getInt("coin"), 0);
  Prefs::get().setInt("coin", 5);
  EXPECT_EQ(Prefs::get().getInt("coin"), 5);
  // One error for the whole run, although the store was opened, read and written. ASSERT guards
  // the index into the list below.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
  int kept = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    // The name must start with this prefix, so the fresh prefs.sqlite is passed over.
    if (e.path().filename().string().find("prefs.sqlite.damaged-") != 0) continue;
    // SQLite's -wal and -shm companions may have been moved along with the database; only the main
    // file is counted and compared.
    if (e.path().extension() == ".sqlite-wal" || e.path().string().ends_with("-wal") ||
        e.path().string().ends_with("-shm"))
      continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, original) << "the damaged file is kept exactly as it was";
    ++kept;
  }
  EXPECT_EQ(kept, 1);
}

// The child writes round after round over 20 key pairs and sends each finished n through a pipe.
// The parent kills it at an arbitrary moment and then checks the file against the last n it was
// told.
TEST_F(PrefsTest, KillDuringWritesLosesNothingCommitted) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    // Opened only after the fork, since an SQLite connection must not be carried over into a child
    // process.
    Prefs::open(file);
    auto& p = Prefs::get();
    for (int n = 1;; ++n) {
      // n picks the key, so n = 37 writes 37 to k17. Whatever round a key was last written in, its
      // value modulo 20 is its own number, which is checked after the kill.
      p.setInt("k" + std::to_string(n % 20), n);
      p.setString("s" + std::to_string(n % 20), "value-" + std::to_string(n));
      // Report n only after both writes returned, i.e. were committed.
      if (write(pipefd[1], &n, sizeof n) != sizeof n) _exit(3);
    }
  }
  // Without this the parent would itself keep the pipe's write end open, and the draining loop
  // after the kill would wait forever instead of meeting the end of the pipe.
  close(pipefd[1]);
  // Kill once the child has committed a good number of writes (each one is synced to disk,
  // so on a busy machine this can take a while), or after a generous limit.
  int last = 0, n = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (last < 60 && std::chrono::steady_clock::now() < until && read(pipefd[0], &n, sizeof n) == sizeof n) last = n;
  // SIGKILL cannot be caught, so the child gets no chance to close the store or finish a write.
  kill(pid, SIGKILL);
  int status = 0;
  // Once the child is gone, the pipe may still hold reports sent before the kill. They are read
  // too, so `last` is the highest n reported.
  waitpid(pid, &status, 0);
  while (read(pipefd[0], &n, sizeof n) == sizeof n) last = n;
  close(pipefd[0]);
  // Twenty rounds fill every key once (n = 1 to 19 fill k1 to k19, n = 20 fills k0), so beyond 20
  // no key may be missing.
  ASSERT_GT(last, 20) << "the child made progress before the kill";

  errors.clear();
  Prefs::open(file);
  EXPECT_TRUE(errors.empty()) << "the store is not damaged by a kill";
  auto& p = Prefs::get();
  for (int k = 0; k < 20; ++k) {
    int v = p.getInt("k" + std::to_string(k), -1);
    ASSERT_GT(v, 0) << "key k" << k << " holds a committed value";
    EXPECT_EQ(v % 20, k);
    // Only the prefix is checked: the two writes of a round are separate commits, so a kill
    // between them leaves the number one round ahead of the text.
    std::string s = p.getString("s" + std::to_string(k));
    EXPECT_EQ(s.rfind("value-", 0), 0u) << s;
  }
  EXPECT_GE(p.getInt("k" + std::to_string(last % 20)), last) << "the last reported write survived";
}

TEST_F(PrefsTest, TransactionsCommitTogetherOrNotAtAll) {
  Prefs::open(file);
  auto& p = Prefs::get();
  p.transaction([&] {
    p.setInt("index", 5);
    p.setInt("stars", 12);
  });
  EXPECT_EQ(p.getInt("index"), 5);
  EXPECT_EQ(p.getInt("stars"), 12);

  // A throw part-way undoes every write of the transaction, and the exception goes on.
  EXPECT_THROW(p.transaction([&] {
    // Index goes from 5 to 6 and must come back to 5, while levelNote, which did not exist before,
    // must be absent again.
    p.setInt("index", 6);
    p.setString("levelNote", "[]");
    throw std::runtime_error("half-way");
  }),
               std::runtime_error);
  EXPECT_EQ(p.getInt("index"), 5);
  EXPECT_FALSE(p.hasKey("levelNote"));

  // Nested: a failing inner part is undone alone when the outer one catches it; only the
  // outermost commit reaches the disk.
  p.transaction([&] {
    p.setInt("coin", 30);
    // Caught inside the outer function, so the exception never reaches the outer transaction,
    // which would otherwise undo coin = 30 as well.
    try {
      p.transaction([&] {
        p.setInt("coin", 999);
        p.deleteKey("stars");
        throw std::runtime_error("inner");
      });
    } catch (const std::runtime_error&) {
    }
    // Read while the outer transaction is still open: 999 is gone, the deleted stars are back, and
    // the outer write made before the inner part stands.
    EXPECT_EQ(p.getInt("coin"), 30);
    EXPECT_EQ(p.getInt("stars"), 12);
    p.transaction([&] { p.setInt("index", 7); });
  });
  // Reopening shows what was committed: coin 30 from the outer part, stars 12 untouched, and index
  // 7 from the second nested part.
  Prefs::close();
  Prefs::open(file);
  auto& q = Prefs::get();
  EXPECT_EQ(q.getInt("coin"), 30);
  EXPECT_EQ(q.getInt("stars"), 12);
  EXPECT_EQ(q.getInt("index"), 7);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, KillDuringTransactionsLeavesTheOldOrTheNewChangeNeverHalf) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    Prefs::open(file);
    auto& p = Prefs::get();
    for (int n = 1;; ++n) {
      // All three keys get the same n, so a change that was only half saved would show as values
      // that differ.
      p.transaction([&] {
        p.setInt("a", n);
        p.setString("b", std::to_string(n));
        p.setInt("c", n);
      });
      if (write(pipefd[1], &n, sizeof n) != sizeof n) _exit(3);
    }
  }
  close(pipefd[1]);
  int last = 0, n = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (last < 40 && std::chrono::steady_clock::now() < until && read(pipefd[0], &n, sizeof n) == sizeof n) last = n;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(pipefd[0], &n, sizeof n) == sizeof n) last = n;
  close(pipefd[0]);
  ASSERT_GT(last, 5);
  Prefs::open(file);
  auto& p = Prefs::get();
  const int a = p.getInt("a");
  // The child may die after a commit but before reporting it, so with last = 40 the file may hold
  // 41. The other two keys are therefore compared with `a`, not with `last`.
  EXPECT_GE(a, last);
  EXPECT_EQ(p.getString("b"), std::to_string(a));
  EXPECT_EQ(p.getInt("c"), a);
}

namespace {
// Holds `file` locked from another process (SQLite's exclusive locking mode) until `release`
// is written to, or for `holdMs`. Returns the child's pid once the lock is held.
pid_t holdLocked(const std::string& file, int holdMs, int* releaseFd, bool exclusiveMode = true) {
  int ready[2], release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    close(release[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
    // Exclusive locking mode keeps every other connection out; otherwise an open write
    // transaction holds the write lock as a program writing would, and lets readers in.
    const char* sql = exclusiveMode
                          ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value; COMMIT"
                          : "BEGIN IMMEDIATE; UPDATE prefs SET value = value";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(4);
    if (holdMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    } else {
      if (read(release[0], &c, 1) < 0) _exit(5);
    }
    sqlite3_close(db);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char c = 0;
  if (read(ready[0], &c, 1) != 1) pid = -1;
  close(ready[0]);
  *releaseFd = release[1];
  return pid;
}

// Matches the mark anywhere in the file name, so companion files count too and an empty result
// means nothing was set aside.
std::vector<std::string> damagedCopies(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  return out;
}
}  // namespace

TEST_F(PrefsTest, AStoreLockedByAnotherProgramIsWaitedForAndKeepsItsProgress) {
  Prefs::open(file);
  Prefs::get().setInt("coin", 42);
  Prefs::close();

  // Released within the wait: the store opens normally with its progress.
  int releaseFd = -1;
  pid_t pid = holdLocked(file, 700, &releaseFd);
  ASSERT_GT(pid, 0);
  // The wait of 10000 is far longer than the 700 ms hold, so the open succeeds late instead of
  // falling back to memory.
  Prefs::open(file, 10000);
  EXPECT_FALSE(Prefs::get().inMemory()) << Prefs::get().memoryReason();
  EXPECT_EQ(Prefs::get().getInt("coin"), 42);
  Prefs::get().setInt("coin", 43);
  Prefs::close();
  waitpid(pid, nullptr, 0);
  close(releaseFd);
  EXPECT_TRUE(errors.empty());

  // Held past the wait: never renamed or reset; this run keeps its progress in memory.
  pid = holdLocked(file, 0, &releaseFd);
  ASSERT_GT(pid, 0);
  Prefs::open(file, 300);
  EXPECT_TRUE(Prefs::get().inMemory());
  EXPECT_NE(Prefs::get().memoryReason().find("in use"), std::string::npos) << Prefs::get().memoryReason();
  Prefs::get().setInt("coin", 1000);
  EXPECT_EQ(Prefs::get().getInt("coin"), 1000);
  // Closed while the other process still holds the lock, so the 1000 kept in memory has no chance
  // to reach the file.
  Prefs::close();
  ASSERT_EQ(write(releaseFd, "x", 1), 1);
  close(releaseFd);
  // The lock is surely gone only when the child has ended, and the next open relies on that.
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];
  EXPECT_TRUE(damagedCopies(dir).empty());

  errors.clear();
  Prefs::open(file);
  EXPECT_FALSE(Prefs::get().inMemory());
  EXPECT_EQ(Prefs::get().getInt("coin"), 43) << "the saved progress is untouched";
  EXPECT_TRUE(errors.empty());
}

// A program holding the save's write lock (the WAL store still opens for reading): the open
// waits for it like any lock, and a save that finds it held past the wait goes on in memory
// and tries the file again at each later change, writing everything since once it is free.
TEST_F(PrefsTest, AWriteLockHeldElsewhereIsWaitedForAndTriedAgainLater) {
  Prefs::open(file);
  Prefs::get().setInt("coin", 1);
  Prefs::close();

  // At the start: held past the wait, the run starts in memory instead of failing later.
  int releaseFd = -1;
  pid_t pid = holdLocked(file, 0, &releaseFd, false);
  ASSERT_GT(pid, 0);
  Prefs::open(file, 300);
  EXPECT_TRUE(Prefs::get().inMemory());
  Prefs::get().setInt("coin", 2);  // still held: memory
  EXPECT_TRUE(Prefs::get().inMemory());
  ASSERT_EQ(write(releaseFd, "x", 1), 1);
  close(releaseFd);
  waitpid(pid, nullptr, 0);
  Prefs::get().setInt("stars", 5);  // free: everything goes to the file
  EXPECT_FALSE(Prefs::get().inMemory()) << Prefs::get().memoryReason();

  // During the run: the change that finds the lock held is kept in memory, the next one saves
  // both.
  std::vector<std::string> told;
  Prefs::onStopsSaving([&](const std::string& why) { told.push_back(why); });
  pid = holdLocked(file, 0, &releaseFd, false);
  ASSERT_GT(pid, 0);
  Prefs::get().transaction([] { Prefs::get().setInt("coin", 3); });
  EXPECT_TRUE(Prefs::get().inMemory());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("held by another program"), std::string::npos) << told[0];
  ASSERT_EQ(write(releaseFd, "x", 1), 1);
  close(releaseFd);
  waitpid(pid, nullptr, 0);
  Prefs::get().setInt("index", 4);
  EXPECT_FALSE(Prefs::get().inMemory());
  Prefs::close();

  Prefs::open(file);
  EXPECT_EQ(Prefs::get().getInt("coin"), 3);
  EXPECT_EQ(Prefs::get().getInt("stars"), 5);
  EXPECT_EQ(Prefs::get().getInt("index"), 4);
  EXPECT_TRUE(damagedCopies(dir).empty());
}

TEST_F(PrefsTest, ADataFolderThatCannotBeWrittenRunsInMemoryWithOneMessage) {
  // A file where the data folder should be, and a folder where the save file should be.
  std::ofstream(dir / "data") << "not a folder";
  fs::create_directories(dir / "save.sqlite");
  // The first target has a plain file where its parent folder should be; the second is itself a
  // folder. Neither can be opened as a database.
  for (std::string target : {(dir / "data" / "prefs.sqlite").string(), (dir / "save.sqlite").string()}) {
    errors.clear();
    Prefs::open(target);
    auto& p = Prefs::get();
    EXPECT_TRUE(p.inMemory()) << target;
    EXPECT_NE(p.memoryReason().find("cannot be written"), std::string::npos) << p.memoryReason();
    EXPECT_EQ(p.file(), target);
    p.transaction([&] { p.setInt("index", 3); });
    EXPECT_EQ(p.getInt("index"), 3) << "progress lives on for this run";
    ASSERT_EQ(errors.size(), 1u) << target;
    EXPECT_NE(errors[0].find(target), std::string::npos) << errors[0];
    Prefs::close();
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "data"));
  EXPECT_TRUE(fs::is_directory(dir / "save.sqlite"));
  EXPECT_TRUE(fs::is_empty(dir / "save.sqlite"));
  EXPECT_TRUE(damagedCopies(dir).empty()) << "nothing is renamed aside";
}

TEST_F(PrefsTest, EachLoneWriteAndEachOutermostTransactionIsOneCommit) {
  Prefs::open(file);
  auto& p = Prefs::get();
  // Counted from here, so commits made while opening the store do not matter. The nested
  // transaction adds nothing of its own: 1 for the outer one, 0 for the rollback, then 1 each for
  // the write and the deletion make 3.
  const long long before = p.commits();
  p.transaction([&] {
    p.setInt("coin", 10);
    p.transaction([&] { p.setInt("stars", 3); });
    p.setString("levelNote", "[]");
  });
  EXPECT_EQ(p.commits() - before, 1);
  EXPECT_THROW(p.transaction([&] {
    p.setInt("coin", 11);
    throw std::runtime_error("no");
  }),
               std::runtime_error);
  EXPECT_EQ(p.commits() - before, 1) << "a rolled-back transaction commits nothing";
  p.setInt("index", 2);
  p.deleteKey("index");
  EXPECT_EQ(p.commits() - before, 3);
}

namespace {
// Lets this process write files up to `bytes` long only, as a full disk would: a write past
// it fails (EFBIG) instead of raising SIGXFSZ. The old limit comes back when it goes.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, because a process without privileges could not raise the hard
  // one again. The signal is ignored first, so no write can hit the new limit while SIGXFSZ would
  // still end the process. The limit holds for all files this process writes.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    // Undone in the opposite order: the signal gets its old handling back only when the limit can
    // no longer be hit.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

// Looks at all files in the folder, SQLite's companions included, since the limit applies to each
// file separately. An empty folder gives 0.
rlim_t largestFile(const fs::path& dir) {
  rlim_t most = 0;
  for (auto& e : fs::directory_iterator(dir)) most = std::max<rlim_t>(most, fs::file_size(e.path()));
  return most;
}
}  // namespace

// The disk fills up during play: the write that fails (alone, inside a transaction, or at
// its commit) raises nothing, the run goes on in memory with every change, one error and one
// message say so, and the file keeps what was committed before, never half a change.
TEST_F(PrefsTest, ASaveThatStopsTakingWritesMidRunGoesOnInMemory) {
  struct Case {
    const char* what;
    size_t big;        // the size of the value that no longer fits
    bool transaction;  // written in a transaction with two small changes
  } cases[] = {
      {"a lone write", 1 << 20, false},
      {"a transaction failing at its commit", 1 << 20, true},
      {"a transaction failing part-way", 6 << 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store of the previous case is still open here and must be closed before its folder is
    // wiped.
    Prefs::close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    errors.clear();
    std::vector<std::string> told;
    Prefs::onStopsSaving([&](const std::string& why) { told.push_back(why); });
    Prefs::open(file);
    auto& p = Prefs::get();
    // The committed state that the file must still hold at the end: index 4 and stars 9.
    p.transaction([&] {
      p.setInt("index", 4);
      p.setInt("stars", 9);
    });
    const std::string big(c.big, 'x');
    {
      // Leaves 16384 bytes above the largest file, far too little for a value of 1048576 or
      // 6291456 bytes. The block ends before the store is reopened, so that happens without the
      // limit.
      FileSizeLimit full(largestFile(dir) + 16384);
      if (c.transaction) {
        EXPECT_NO_THROW(p.transaction([&] {
          p.setInt("index", 5);
          p.setString("levelNote", big);
          p.setInt("stars", 12);
        }));
      } else {
        EXPECT_NO_THROW(p.setString("levelNote", big));
      }
      EXPECT_TRUE(p.inMemory());
      EXPECT_NE(p.memoryReason().find(file), std::string::npos) << p.memoryReason();
      EXPECT_EQ(p.getString("levelNote").size(), big.size());
      // The transaction is kept whole in memory: stars is 12 although it was written after the
      // value that did not fit. The lone write leaves 4 and 9 as they were.
      EXPECT_EQ(p.getInt("index"), c.transaction ? 5 : 4);
      EXPECT_EQ(p.getInt("stars"), c.transaction ? 12 : 9);
      // Play goes on.
      p.transaction([&] { p.setInt("coin", 70); });
      p.setInt("curLight", 1);
      EXPECT_EQ(p.getInt("coin"), 70);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];
    // The later writes of coin and curLight add no second message.
    EXPECT_EQ(told, std::vector<std::string>{p.memoryReason()}) << "said once";

    Prefs::close();
    Prefs::open(file);
    auto& q = Prefs::get();
    EXPECT_FALSE(q.inMemory());
    // Neither the failed change nor anything written in memory afterwards is in the file, and
    // reopening it reports no further error.
    EXPECT_EQ(q.getInt("index"), 4) << "the file holds the change before the failure";
    EXPECT_EQ(q.getInt("stars"), 9);
    EXPECT_FALSE(q.hasKey("levelNote"));
    EXPECT_FALSE(q.hasKey("coin"));
    EXPECT_EQ(errors.size(), 1u);
  }
}
