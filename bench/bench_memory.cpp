// A 300-level memory soak: one headless game plays the shipped levels over and over (one
// volley each, then the next level loads while the balls still fly) and reports its resident
// memory once every level is ready to shoot.
//   build/bench/bench_memory
// Counters (MB): first_MB after the first level, cycle_MB after one pass over every shipped
// level (every brick, item and effect made once, every cache filled), last_MB after level 300,
// growth_MB = last - first, growth_after_cycle_MB = last - cycle. The series goes to stderr.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 300;

fs::path gameBinary() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "brickvolley"; }
fs::path shippedLevels() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "assets" / "StreamingAssets" /
         "Level";
}

int shippedCount() {
  int n = 0;
  while (fs::exists(shippedLevels() / ("Level_" + std::to_string(n + 1) + "_cfg.json"))) ++n;
  return n;
}

/// Resident kB after each level, in order; empty when the game did not run.
std::vector<long> soak(int shipped) {
  const fs::path dir = fs::temp_directory_path() / ("bv-bench-memory-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ostringstream script;
  for (int i = 0; i < kLevels; ++i) {
    script << "level " << (i % shipped) + 1 << "\nuntil GAME_SHOOP_START\nmemory\n"
           << "aim " << 20 + (i * 37) % 141 << "\nfire\nwait 6\n";
  }
  script << "quit\n";
  std::ofstream(dir / "script.txt") << script.str();
  const std::string cmd = gameBinary().string() + " --headless --data-dir " + (dir / "data").string() + " --script " +
                          (dir / "script.txt").string() + " 2>/dev/null";
  std::vector<long> kb;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[512];
    long v = 0;
    while (std::fgets(line, sizeof line, p))
      if (std::sscanf(line, "memory: %ld kB resident", &v) == 1) kb.push_back(v);
    pclose(p);
  }
  fs::remove_all(dir);
  return kb;
}

void BM_MemorySoak300Levels(benchmark::State& state) {
  const int shipped = shippedCount();
  std::vector<long> kb;
  for (auto _ : state) kb = soak(shipped);
  if (static_cast<int>(kb.size()) != kLevels || shipped == 0) {
    state.SkipWithError("the game did not play every level");
    return;
  }
  auto mb = [](long v) { return static_cast<double>(v) / 1024.0; };
  const int cycle = std::min(shipped, kLevels) - 1;
  state.counters["first_MB"] = mb(kb.front());
  state.counters["cycle_MB"] = mb(kb[static_cast<size_t>(cycle)]);
  state.counters["last_MB"] = mb(kb.back());
  state.counters["growth_MB"] = mb(kb.back() - kb.front());
  state.counters["growth_after_cycle_MB"] = mb(kb.back() - kb[static_cast<size_t>(cycle)]);
  for (size_t i = 0; i < kb.size(); i += static_cast<size_t>(shipped))
    std::fprintf(stderr, "level %3zu: %.1f MB\n", i + 1, mb(kb[i]));
  std::fprintf(stderr, "level %3d: %.1f MB\n", kLevels, mb(kb.back()));
}
BENCHMARK(BM_MemorySoak300Levels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
