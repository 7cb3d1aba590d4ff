// Brick Volley: the game's entry point.
#include <cstdio>

#include "engine/app.h"
#include "engine/locale.h"
#include "framework/text_table.h"
#include "game_setup.h"

int main(int argc, char** argv) {
  eng::setAppIdentity({"brickvolley", "Brick Volley", "Icons/app_64",
                       "  --debug                 developer tools: the DEBUG button, the console (Q), the file log\n"
                       "  --edited-levels         levels saved by the level editor come before the shipped ones\n"
                       "  --no-tutorial           no tutorial shows and none is stored (tests and tools)\n"
                       "  --box2d-balls           developer: volleys fly in Box2D instead of the ball stepper\n"});
  eng::AppOptions opts;
  std::string err;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(eng::usageText().c_str(), stdout);
      return 0;
    }
  if (!eng::parseCommandLine(argc, argv, opts, err)) {
    std::fprintf(stderr, "%s\n%s", err.c_str(), eng::usageText().c_str());
    return 2;
  }
  // The window opens in the system's language (the browser's in a browser build); a language
  // chosen in the settings follows once the saved settings are read.
  i18n::setSystemLocale(eng::platformLocale);
  eng::App::setTitle(i18n::text(i18n::tr("game.title")));
  app::setUp();
  eng::App app(opts);
  return app.run();
}

// Sanitizer builds: the system libraries keep caches until the process ends (fonts, text
// shaping, SDL's own state); those are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libharfbuzz.so\nleak:libfreetype.so\nleak:libSDL2-2.0.so\nleak:libSDL2_ttf\n"
         "leak:libdbus\nleak:libX11\n";
}
