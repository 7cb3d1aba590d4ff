// Fuzzes the stored lists: the first byte picks the key, the rest is its stored text. Reading
// never throws and reports at most once; what it keeps is sane; a change then writes the list
// whole, and that text reads back with no report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/game_data.h"
#include "data/game_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {
int g_errors = 0;
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setStderr(false);
  eng::Log::subscribe([](eng::LogLevel lv, const std::string&) {
    if (lv == eng::LogLevel::Error) ++g_errors;
  });
  eng::Prefs::open(":memory:");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  GameData::resetForTests();
  g_errors = 0;
  auto& p = eng::Prefs::get();
  switch (data[0] % 5) {
    case 0: {
      p.setString("levelNote", text);
      for (int k = 0; k < 2; ++k)
        for (const LevelNoteModel& n : GameData::levelNoteList()) check(n.stars >= 0 && n.stars <= 3, "stars");
      check(g_errors <= 1, "reported more than once");
      GameManager::recordWin(1, 3);
      check(GameData::levelStars(1) == 3, "a win did not save");
      break;
    }
    case 1:
      p.setString("toolsArray", text);
      for (const ToolsData& t : GameData::toolsList()) check(t.num >= 0, "negative stock");
      check(g_errors <= 1, "reported more than once");
      GameData::addTool(3, 1);
      break;
    case 2:
      p.setString("pifuballs", text);
      GameData::pifuballsList();
      check(g_errors <= 1, "reported more than once");
      GameData::addPifuBall(2);
      break;
    case 3:
      p.setString("dailyRecod", text);
      GameData::dailyRecodList();
      check(g_errors <= 1, "reported more than once");
      break;
    default:
      p.setString("guideEndList", text);
      GameGuideData::guideEndList();
      check(g_errors <= 1, "reported more than once");
      break;
  }
  // Whatever was written back reads cleanly.
  g_errors = 0;
  GameData::resetForTests();
  GameData::levelNoteList();
  GameData::toolsList();
  GameData::pifuballsList();
  check(g_errors == 0 || data[0] % 5 >= 3, "a rewritten list is not clean");
  p.deleteAll();
  return 0;
}
