// What the benchmarks that run the game share: a run's own scratch folder and a main that tears
// the scene down while every service it talks to still exists (there is no App to do it before
// the statics go), closes the saved data and removes the folder.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs.h"
#include "engine/world.h"

namespace bench {

/// "bv-bench-<name>-<pid>" under the system's temp folder: one per run, so runs side by side
/// never share a save or level files.
inline std::filesystem::path scratchDir(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("bv-bench-" + name + "-" + std::to_string(::getpid()));
}

/// Runs the benchmarks the command line asks for, then cleans up after them and `dir`.
inline int runThenCleanUp(int argc, char** argv, const std::filesystem::path& dir) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  eng::World::get().reset();
  eng::Prefs::close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}

}  // namespace bench
