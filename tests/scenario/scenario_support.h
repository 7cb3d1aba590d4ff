#pragma once
// Runs the real game binary headless and reads back what it traced.
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

struct Run {
  int exitCode = -1;
  std::string output;  // stdout and stderr
  std::vector<nlohmann::json> trace;

  /// Trace lines of one kind, in order.
  std::vector<nlohmann::json> of(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& l : trace)
      if (l.value("kind", "") == kind) out.push_back(l);
    return out;
  }
  /// Index of the first "log" line with that text, or -1.
  long logIndex(const std::string& text) const {
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i].value("kind", "") == "log" && trace[i].value("text", "") == text) return static_cast<long>(i);
    return -1;
  }
};

/// A fresh temporary folder per call.
inline std::filesystem::path tempDir(const std::string& tag) {
  static std::atomic<int> n{0};
  auto d = std::filesystem::temp_directory_path() /
           ("bv-scn-" + std::to_string(::getpid()) + "-" + tag + "-" + std::to_string(++n));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

/// Runs `brickvolley --headless <args>` on the data folder `data`, which is kept (a second run
/// starts from what the first one saved), with a trace. The game plays as a player who has seen
/// the tutorial (--no-tutorial) unless `tutorial` is true.
inline Run runGameIn(const std::filesystem::path& data, const std::string& args, const std::string& script = "",
                     bool tutorial = false) {
  auto dir = tempDir("run");
  std::string cmd = std::string(BV_GAME_BINARY) + " --headless --data-dir " + data.string() + " --trace " +
                    (dir / "trace.jsonl").string() + (tutorial ? "" : " --no-tutorial");
  if (!script.empty()) {
    std::ofstream(dir / "script.txt") << script;
    cmd += " --script " + (dir / "script.txt").string();
  }
  cmd += " " + args + " 2>&1";
  Run r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream in(dir / "trace.jsonl");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  std::filesystem::remove_all(dir);
  return r;
}

/// Runs `brickvolley --headless <args>` with a private data folder and a trace. `prepare`,
/// when given, fills the data folder first (saved progress for the run to start from).
inline Run runGame(const std::string& args, const std::string& script = "",
                   const std::function<void(const std::filesystem::path&)>& prepare = {}, bool tutorial = false) {
  auto data = tempDir("data");
  if (prepare) prepare(data);
  Run r = runGameIn(data, args, script, tutorial);
  std::filesystem::remove_all(data);
  return r;
}

}  // namespace scenario
