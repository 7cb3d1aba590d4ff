// The game as a process: stopped by a signal it ends cleanly, and a screenshot-only run ends.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "scenario/scenario_support.h"

namespace {

namespace fs = std::filesystem;

bool traceHas(const fs::path& trace, const std::string& needle) {
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line))
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

// Starts the game headless with no end of its own, waits for the lobby, sends `sig`, and
// returns the exit status.
int stopInLobby(const fs::path& dir, int sig) {
  std::string data = (dir / "data").string(), trace = (dir / "trace.jsonl").string();
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execl(BV_GAME_BINARY, BV_GAME_BINARY, "--headless", "--data-dir", data.c_str(), "--trace", trace.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!traceHas(trace, "\"StartScene\"") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, sig);
  // A run that ignores the signal is killed after a while, and the test sees that.
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return status;
}

}  // namespace

TEST(Process, StopSignalsEndTheRunWith128PlusTheSignalAndKeepTheSave) {
  struct Case {
    int sig;
    const char* name;
  };
  for (Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(c.name);
    auto dir = scenario::tempDir("signal");
    int status = stopInLobby(dir, c.sig);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
    EXPECT_TRUE(traceHas(dir / "trace.jsonl", std::string("stopped by ") + c.name));

    // The next run opens the same save without finding anything to repair.
    std::string cmd = std::string(BV_GAME_BINARY) + " --headless --frames 90 --data-dir " + (dir / "data").string() +
                      " --trace " + (dir / "again.jsonl").string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(traceHas(dir / "again.jsonl", "\"StartScene\""));
    EXPECT_FALSE(traceHas(dir / "again.jsonl", "damaged"));
    fs::remove_all(dir);
  }
}

TEST(Process, ScreenshotWithoutAFrameOrScriptShootsTheFirstFrameAndEnds) {
  auto dir = scenario::tempDir("shotonly");
  auto file = (dir / "first.png").string();
  auto r = scenario::runGame("--screenshot " + file);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  SDL_Surface* s = IMG_Load(file.c_str());
  ASSERT_NE(s, nullptr) << r.output;
  EXPECT_EQ(s->w, 720);
  SDL_FreeSurface(s);
  fs::remove_all(dir);
}
