// Fuzzes the automation script parser with the engine's and the game's commands: any text
// loads or is refused with one engine error naming its line; nothing else escapes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/script.h"
#include "game_setup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  app::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    eng::Script::loadText(text);
  } catch (const eng::Error& e) {
    if (std::string(e.what()).find("script line ") == std::string::npos) {
      std::fprintf(stderr, "an error without its line: %s\n", e.what());
      std::abort();
    }
  }
  eng::Script::reset();
  return 0;
}
