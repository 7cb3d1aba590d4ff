// Fuzzes the start-up tables: the first byte picks the table, the rest is its file. Each
// read gives the table or one engine error naming the file; nothing else escapes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/logo_scene_module.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {
// One folder per process: parallel fuzzing jobs must not read each other's files.
const std::filesystem::path kDir = "/dev/shm/bv-fuzz-tables-" + std::to_string(::getpid());
const char* kFiles[] = {"Jsons/gameConfig.json", "Jsons/Days/Daily.json", "Jsons/Balls/PiFu_Chinese.json",
                        "Jsons/shop.json", "Jsons/wordInfo.json"};
LogoSceneModule g_tables;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  for (const char* f : kFiles) std::filesystem::create_directories((kDir / f).parent_path());
  eng::Resources::setStreamingDirs({kDir.string()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int which = data[0] % 5;
  std::ofstream(kDir / kFiles[which], std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  try {
    switch (which) {
      case 0:
        g_tables.loadGameConfigJson();
        break;
      case 1:
        g_tables.loadDaysJson();
        break;
      case 2:
        g_tables.loadPiFuJson();
        break;
      case 3:
        g_tables.loadGameShopJson();
        break;
      default:
        g_tables.loadWordInfoJson();
        break;
    }
  } catch (const eng::Error& e) {
    if (std::string(e.what()).find(kFiles[which]) == std::string::npos) {
      std::fprintf(stderr, "an error that does not name the file: %s\n", e.what());
      std::abort();
    }
  }
  return 0;
}
