#include "engine/child_process.h"

#include <fcntl.h>
#include <signal.h>
#if !defined(__EMSCRIPTEN__)  // the browser starts no processes (fork fails there)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/error.h"

namespace eng {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& tag) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  std::string tmpl = ((ec ? fs::path("/tmp") : base) / (tag + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) throw Error("no temporary folder \"" + tmpl + "\": " + std::strerror(errno));
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// The child's end, seen by the reader and by stop() alike.
struct ChildProcess::State {
  std::mutex m;
  std::condition_variable ended;
  bool reaped = false;
  int code = -1;
};

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options)
    : state_(std::make_shared<State>()) {
  if (argv.empty()) throw Error("a child process needs a program");
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Error("\"" + argv[0] + "\" cannot be started: " + std::strerror(errno));
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // its own group: stopping it stops the processes it starts too
#if !defined(__EMSCRIPTEN__)
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != parent) _exit(127);  // the game ended before the line above
    ::dup2(fds[1], 1);
    if (options.withStderr) {
      ::dup2(fds[1], 2);
    } else if (const int devnull = ::open("/dev/null", O_WRONLY); devnull >= 0) {
      ::dup2(devnull, 2);
    }
    for (const std::string& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
    ::execv(args[0], args.data());
    _exit(127);
  }
  const int err = errno;
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    throw Error("\"" + argv[0] + "\" cannot be started: " + std::strerror(err));
  }
  ::setpgid(pid, pid);  // also from here, so that the group is there before stop() can run
  pid_ = pid;
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  stop();
  if (out_ >= 0) ::close(out_);
}

int ChildProcess::wait() {
  {
    std::lock_guard<std::mutex> lock(state_->m);
    if (state_->reaped) return state_->code;
  }
  // Not under the lock: stop() must be able to end a child that the reader waits for.
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  std::unique_lock<std::mutex> lock(state_->m);
  if (r == pid_) {
    state_->reaped = true;
    state_->code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    state_->ended.notify_all();
  } else if (!state_->ended.wait_for(lock, std::chrono::seconds(1), [&] { return state_->reaped; })) {
    // The other thread reaps it and says so at once; only a child reaped elsewhere (SIGCHLD
    // ignored) gets here.
    state_->reaped = true;
  }
  return state_->code;
}

int ChildProcess::readAll(std::string& out) {
  char buf[4096];
  for (;;) {
    const ssize_t k = ::read(out_, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    out.append(buf, static_cast<size_t>(k));
  }
  return wait();
}

void ChildProcess::stop() {
  if (pid_ <= 0) return;
  {
    std::lock_guard<std::mutex> lock(state_->m);
    if (state_->reaped) return;
    ::kill(-pid_, SIGKILL);
  }
  wait();
}

}  // namespace eng
