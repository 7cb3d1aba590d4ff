/*
 * Runs real /bin/sh children through ChildProcess and checks the collected output and exit code,
 * then stops one from a second thread and looks in /proc for the process it had started. The last
 * test points TMPDIR at a folder of its own and checks where TempDir creates its directory and
 * that it is removed at scope end.
 */
#include "engine/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using eng::ChildProcess;

namespace {
// Whether `pid` is a process that still runs (a zombie or no process at all is not).
bool running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces or ")", so the last ")" counts: in "42 (sleep)
  // S 1" it is at 9 and the state at 11. A missing file reads as empty and gives npos.
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}
}  // namespace

TEST(ChildProcess, OutputExitCodeAndEnvironment) {
  struct Case {
    const char* what;
    std::string script;
    ChildProcess::Options options;
    std::string out;
    // A child killed by a signal reports 128 plus its number: SIGKILL is 9, so 137.
    int code;
  } cases[] = {
      {"stdout only", "echo out; echo err >&2; exit 3", {}, "out\n", 3},
      {"with stderr", "echo out; echo err >&2", {true, {}}, "out\nerr\n", 0},
      {"environment", "echo \"$BV_CHILD_TEST\"", {false, {"BV_CHILD_TEST=seven"}}, "seven\n", 0},
      {"killed by a signal", "kill -9 $$", {}, "", 128 + SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess child({"/bin/sh", "-c", c.script}, c.options);
    std::string out;
    EXPECT_EQ(child.readAll(out), c.code);
    EXPECT_EQ(out, c.out);
  }
  ChildProcess missing({"/no/such/program"});
  std::string out;
  EXPECT_EQ(missing.readAll(out), 127) << "a program that cannot run ends with 127";
}

// Stopping a child ends the processes it started too (its group), also while another thread
// waits for its output.
TEST(ChildProcess, StopEndsTheWholeGroupWhileAReaderWaits) {
  // The shell prints the pid of its background sleep, then waits, so it is still alive when stop()
  // comes.
  auto child = std::make_shared<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", "sleep 100 & echo $!; wait"});
  std::string out;
  int code = -1;
  std::thread reader([&] { code = child->readAll(out); });
  // Time for the pid to be printed; with no output atoi would give 0 and the assertion below would
  // fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  child->stop();
  // The reader writes code and out without a lock, so both may be read only after the join.
  reader.join();
  EXPECT_EQ(code, 128 + SIGKILL);
  const pid_t sleeper = static_cast<pid_t>(std::atoi(out.c_str()));
  ASSERT_GT(sleeper, 0) << out;
  for (int i = 0; i < 100 && running(sleeper); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(running(sleeper)) << "the child's own child ended with it";
  child->stop();  // once more: nothing
}

TEST(TempDir, ComesFromTmpdirAndGoesWithItsFiles) {
  const fs::path base = fs::temp_directory_path() / ("bv-tmpdir-" + std::to_string(::getpid()));
  fs::create_directories(base);
  const char* old = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer from getenv; later old only tells set from
  // unset.
  const std::string keep = old ? old : "";
  setenv("TMPDIR", base.c_str(), 1);
  std::string made;
  {
    eng::TempDir d("bv-test");
    made = d.path();
    std::ofstream(fs::path(made) / "inner.txt") << "x";
    fs::create_directories(fs::path(made) / "sub");
  }
  if (old)
    setenv("TMPDIR", keep.c_str(), 1);
  else
    unsetenv("TMPDIR");
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(made.rfind((base / "bv-test-").string(), 0), 0u) << made;
  EXPECT_FALSE(fs::exists(made));
  fs::remove_all(base);
}
