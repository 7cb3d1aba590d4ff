// Test entry: mutes the engine's stderr copy so failures stay readable, keeps every test's
// saved data in a private temporary folder, and runs every test in Chinese whatever the
// machine's locale (the game, and every game a scenario test starts, takes its language from
// these variables; the English side is tested by asking for it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "zh_CN.UTF-8", 1);
  if (!std::getenv("BV_TEST_VERBOSE")) eng::Log::setStderr(false);
  std::string dir = std::filesystem::temp_directory_path().string() + "/bv-test-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  eng::setDataDir(dir);
  int rc = RUN_ALL_TESTS();
  eng::Prefs::close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}

// Sanitizer builds: the system libraries keep caches until the process ends (fonts, text
// shaping, SDL's own state); those are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libharfbuzz.so\nleak:libfreetype.so\nleak:libSDL2-2.0.so\nleak:libSDL2_ttf\n"
         "leak:libdbus\nleak:libX11\n";
}
