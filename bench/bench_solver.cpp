// The level solver and the replay of its winning line, on a long level: eleven rows of bricks
// of 100 to 160 (every other cell) that come down into view one row a turn; the solver wins
// it in about 15 turns.
//   build/bench/bench_solver
// Counters: cpu_s is the CPU time of the game process and every process it forked (user +
// system), turns the turns of the winning line, played the turns the search played.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path gameBinary() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "brickvolley"; }

double childCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Workspace {
  fs::path dir, assets, replay;
  Workspace() {
    dir = fs::temp_directory_path() / ("bv-bench-solver-" + std::to_string(::getpid()));
    assets = dir / "assets";
    replay = dir / "replay.txt";
    fs::create_directories(assets / "Level");
    nlohmann::json stage = nlohmann::json::array();
    for (int row = 10; row <= 20; ++row)
      for (int col = 0; col < 11; ++col)
        if ((row + col) % 2 == 0)
          stage.push_back({{"ID", (23 - row) * 11 + col + 1},
                           {"type", 1},
                           {"typeID", 0},
                           {"num", 100 + (row % 3) * 30},
                           {"bOpen", true}});
    std::ofstream(assets / "Level" / "Level_1_cfg.json")
        << nlohmann::json{{"Level", "1"}, {"Star", {5, 10, 20}}, {"Stage", stage}}.dump();
  }
  ~Workspace() { fs::remove_all(dir); }

  /// Runs the game headless on `script`; returns its output.
  std::string run(const std::string& script) const {
    fs::remove_all(dir / "data");
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = gameBinary().string() + " --headless --data-dir " + (dir / "data").string() +
                      " --streaming-assets " + assets.string() + " --script " + (dir / "script.txt").string() +
                      " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
};

Workspace& ws() {
  static Workspace w;
  return w;
}

nlohmann::json lineOf(const std::string& out, const std::string& tag) {
  auto at = out.rfind(tag + " {");
  if (at == std::string::npos) return {};
  auto end = out.find('\n', at);
  return nlohmann::json::parse(out.substr(at + tag.size() + 1, end - at - tag.size() - 1), nullptr, false);
}

void BM_SolveLongLevel(benchmark::State& state) {
  nlohmann::json s;
  for (auto _ : state) {
    const double before = childCpu();
    s = lineOf(ws().run("level 1\nsolve " + ws().replay.string() + "\n"), "solve");
    state.counters["cpu_s"] = childCpu() - before;
  }
  if (s.is_null() || !s.value("won", false)) {
    state.SkipWithError("the solver found no win");
    return;
  }
  state.counters["turns"] = s["turns"].get<double>();
  state.counters["played"] = s["playedTurns"].get<double>();
}
BENCHMARK(BM_SolveLongLevel)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ReplayWinningLine(benchmark::State& state) {
  if (!fs::exists(ws().replay)) ws().run("level 1\nsolve " + ws().replay.string() + "\n");
  std::ifstream in(ws().replay);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double cpu = 0;
  nlohmann::json board;
  for (auto _ : state) {
    const double before = childCpu();
    board = lineOf(ws().run(script), "board");
    cpu += childCpu() - before;
  }
  if (board.is_null()) {
    state.SkipWithError("the replay printed no board");
    return;
  }
  state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
  state.counters["score"] = board["score"].get<double>();
}
BENCHMARK(BM_ReplayWinningLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
