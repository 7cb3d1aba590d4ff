#pragma once
// Runs the real game binary headless and reads back what it traced.
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/child_process.h"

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

/// Runs a program (`argv[0]` a full path) to its end through the game's own child-process
/// helper: its exit code and what it wrote to stdout and stderr. `env` adds "NAME=value"s.
inline Run runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  Run r;
  eng::ChildProcess::Options o;
  o.withStderr = true;
  o.env = env;
  eng::ChildProcess child(argv, o);
  r.exitCode = child.readAll(r.output);
  return r;
}

/// The words of `args` (options separated by spaces, as on a command line without quotes).
inline std::vector<std::string> words(const std::string& args) {
  std::vector<std::string> out;
  std::istringstream in(args);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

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
  std::vector<std::string> argv = {BV_GAME_BINARY, "--headless", "--data-dir",
                                   data.string(),  "--trace",    (dir / "trace.jsonl").string()};
  if (!tutorial) argv.push_back("--no-tutorial");
  if (!script.empty()) {
    std::ofstream(dir / "script.txt") << script;
    argv.push_back("--script");
    argv.push_back((dir / "script.txt").string());
  }
  for (std::string& w : words(args)) argv.push_back(std::move(w));
  Run r = runProgram(argv);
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
