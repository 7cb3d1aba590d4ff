#pragma once
// Programs the game starts beside itself (the level editor's solver run), and the temporary
// folders they work in. A child runs in a process group of its own, so that stopping it stops
// every process it started too, and it ends with the game if the game dies first.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A fresh folder "<tag>-XXXXXX" under std::filesystem::temp_directory_path() (TMPDIR where it
/// is set), removed with everything in it when the TempDir goes.
class TempDir {
 public:
  /// Raises eng::Error naming the folder when none can be made.
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// One program run as a child process, its standard output read through a pipe. Safe to read
/// on one thread while another stops it.
class ChildProcess {
 public:
  struct Options {
    /// Standard error joins standard output in the pipe; otherwise it is dropped.
    bool withStderr = false;
    /// "NAME=value" entries set in the child's environment on top of this process's.
    std::vector<std::string> env;
  };
  /// Starts `argv[0]` with the arguments `argv`. Raises eng::Error when it cannot be started
  /// (a program that is there but fails to run ends with exit code 127).
  explicit ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options{}) {}
  ChildProcess(const std::vector<std::string>& argv, const Options& options);
  /// Stops the child (stop()) if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Reads the child's standard output until it closes (the child ended), then waits for the
  /// child; its exit code, or 128 + the signal that ended it.
  int readAll(std::string& out);
  /// Ends the child and every process of its group (SIGKILL) and waits for it. Does nothing
  /// once it has ended.
  void stop();
  pid_t pid() const { return pid_; }

 private:
  int wait();
  pid_t pid_ = -1;
  int out_ = -1;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace eng
