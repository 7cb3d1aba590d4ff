// Start-up with a window: the time from starting the game's process to its first frame on
// screen (the logo scene) and to the first frame of the lobby. Each run starts the shipped
// binary with a trace and a probe loaded beside it that notes the clock at every frame put
// on screen; the trace says in which frame the lobby loaded. Needs a display:
//   xvfb-run -a build/bench/bench_startup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Start {
  double logoMs = -1, lobbyMs = -1;
  std::string error;
};

/// One start of the game, ended after `frames` frames.
Start startOnce(const fs::path& dir, int frames) {
  const fs::path trace = dir / "trace.jsonl", presents = dir / "presents.txt";
  fs::remove(trace);
  fs::remove(presents);
  const std::string framesArg = std::to_string(frames);
  const long long t0 = nowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", BV_PRESENT_PROBE, 1);
    setenv("BV_PRESENT_LOG", presents.c_str(), 1);
    execl(BV_GAME, BV_GAME, "--trace", trace.c_str(), "--data-dir", (dir / "data").c_str(), "--frames",
          framesArg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Start s;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    s.error = "the game did not run to its end (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return s;
  }
  std::vector<long long> shown;
  std::ifstream p(presents);
  for (long long t; p >> t;) shown.push_back(t);
  // Frame k of the trace is the k-th frame put on screen; a scene loaded in frame k is drawn
  // in it.
  long lobbyFrame = -1;
  std::ifstream t(trace);
  for (std::string line; std::getline(t, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("kind", "") == "scene" && j.value("name", "") == "StartScene") {
      lobbyFrame = j.value("frame", -1L);
      break;
    }
  }
  if (shown.empty()) {
    s.error = "no frame reached the screen (is there a display?)";
    return s;
  }
  if (lobbyFrame < 1 || lobbyFrame > static_cast<long>(shown.size())) {
    s.error = "the lobby was not shown within " + framesArg + " frames";
    return s;
  }
  s.logoMs = static_cast<double>(shown.front() - t0) / 1e6;
  s.lobbyMs = static_cast<double>(shown[static_cast<size_t>(lobbyFrame - 1)] - t0) / 1e6;
  return s;
}

void BM_WindowStartUp(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run it under xvfb-run -a");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("bv-bench-startup-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  constexpr int kFrames = 100;            // the lobby comes at about frame 55
  Start first = startOnce(dir, kFrames);  // the saved data exists from now on, as for a player
  double logo = 0, lobby = 0;
  for (auto _ : state) {
    Start s = first.error.empty() ? startOnce(dir, kFrames) : first;
    if (!s.error.empty()) {
      state.SkipWithError(s.error.c_str());
      break;
    }
    logo += s.logoMs;
    lobby += s.lobbyMs;
    state.SetIterationTime(s.lobbyMs / 1e3);
  }
  state.counters["logo_first_frame_ms"] = benchmark::Counter(logo, benchmark::Counter::kAvgIterations);
  state.counters["lobby_first_frame_ms"] = benchmark::Counter(lobby, benchmark::Counter::kAvgIterations);
  fs::remove_all(dir);
}
BENCHMARK(BM_WindowStartUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
