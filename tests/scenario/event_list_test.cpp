// The game's event list (framework/event_id.h) against the events the real game sends: every
// name a played game dispatches on the event center is on the list, with the arguments of the
// handler type the list gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "framework/event_id.h"
#include "scenario_support.h"

using scenario::runGame;

namespace {

std::string fixture(const std::string& name) {
  return "--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/" + name;
}

/// Whether `v` is what the trace writes for an argument of the type named `type`.
bool fits(const std::string& type, const nlohmann::json& v) {
  if (type == "int") return v.is_number_integer();
  if (type == "bool") return v.is_boolean();
  if (type == "string") return v.is_string();
  if (type == "Vec2") return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
  if (type.rfind("List<", 0) == 0) {
    if (!v.is_array()) return false;
    const std::string inner = type.substr(5, type.size() - 6);
    for (auto& e : v)
      if (!fits(inner, e)) return false;
    return true;
  }
  return v.is_object();  // a record such as EnemyData
}

/// The argument type names of a handler type: "Callback<List<string>, bool>" -> {"List<string>", "bool"}.
std::vector<std::string> argTypes(const std::string& handler) {
  std::vector<std::string> out;
  if (handler == "Callback") return out;
  const std::string inner = handler.substr(9, handler.size() - 10);
  int depth = 0;
  std::string cur;
  for (char c : inner) {
    if (c == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
      continue;
    }
    if (c == ' ' && cur.empty()) continue;
    depth += c == '<' ? 1 : c == '>' ? -1 : 0;
    cur += c;
  }
  out.push_back(cur);
  return out;
}

}  // namespace

TEST(EventListScenario, HandlerTypesReadAsTheirArguments) {
  EXPECT_EQ(argTypes("Callback"), std::vector<std::string>{});
  EXPECT_EQ(argTypes("Callback<List<string>, bool>"), (std::vector<std::string>{"List<string>", "bool"}));
  EXPECT_TRUE(fits("List<int>", nlohmann::json::array({1, 2})));
  EXPECT_FALSE(fits("List<int>", nlohmann::json::array({1.5})));
  EXPECT_FALSE(fits("Vec2", nlohmann::json::array({1})));
  EXPECT_FALSE(fits("int", 2.5));
}

TEST(EventListScenario, EveryEventAPlayedGameSendsIsOnTheListWithItsArguments) {
  std::map<std::string, std::string> handlerOf;
  for (const auto& e : EventID::all()) {
    EXPECT_TRUE(handlerOf.emplace(e.name, e.handler).second) << e.name << " is on the list twice";
    EXPECT_EQ(std::string(e.handler).rfind("Callback", 0), 0u) << e.name;
  }

  // Played to the end: a won level and the next one started; every tool of the HUD bought or
  // taken from stock; a lost level revived by a video; a column laser hit.
  const auto stock = [](const std::filesystem::path& dir) {
    eng::Prefs::open((dir / "prefs.sqlite").string());
    GameData::setCoin(350);
    GameData::setToolsArray(R"([{"ID":4,"num":1},{"ID":6,"num":2}])");
    eng::Prefs::close();
  };
  const std::vector<scenario::Run> runs = {
      runGame(fixture("one_brick"),
              "frames 90\nclick BtnPlay\nframes 15\nclick BtnStart\nuntil GAME_SHOOP_START 10\naim 90\nfire\nuntil "
              "GAME_WIN 60\n"
              "frames 30\nclick BtnNext\nframes 15\nclick BtnStart\nuntil GAME_PLAY_START 5\nframes 10\n"),
      runGame("",
              "level 1\nuntil GAME_SHOOP_START\nclick Tool3\nclick Tool4\nclick Tool5\nclick Tool6\nclick Tool7\n"
              "frames 5\naim 60\nfire\nuntil GAME_SHOOP_START 60\n",
              stock),
      runGame(fixture("low_brick"),
              "host simulated-adverts true\nframes 90\nclick BtnPlay\nframes 15\nclick BtnStart\nuntil "
              "GAME_SHOOP_START 10\naim 90\nfire\n"
              "until GAME_SHOOP_START 60\naim 90\nfire\nuntil GAME_OVER_DAOJU 60\nframes 30\nclick btnAd\nuntil "
              "FUHUO_BOMB3 10\nframes 30\n"),
      runGame(fixture("column_laser"), "level 1\nframes 30\naim 90\nfire\nuntil GAME_SHOOP_START 60\n"),
  };

  std::set<std::string> sent;
  for (const auto& r : runs) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (auto& e : r.of("event")) {
      if (e.contains("center")) continue;  // the level editor's own center has its own names
      const std::string name = e["name"];
      sent.insert(name);
      auto it = handlerOf.find(name);
      if (it == handlerOf.end()) {
        ADD_FAILURE() << name << " is sent but not on the event list";
        continue;
      }
      const auto types = argTypes(it->second);
      ASSERT_EQ(e["args"].size(), types.size()) << name << " " << e["args"].dump() << " for " << it->second;
      for (size_t i = 0; i < types.size(); ++i)
        EXPECT_TRUE(fits(types[i], e["args"][i])) << name << " " << e["args"].dump() << " for " << it->second;
    }
  }
  // The runs reach the game's main events, so the check above is not vacuous.
  for (const char* n : {"GAME_PLAY_START", "GAME_SHOOP_START", "GAME_WIN", "GAME_OVER_DAOJU", "FUHUO_BOMB3",
                        "UPDATA_COIN", "GAME_DAOJU_SHEXIAN", "GAME_BALL_NUM_CHANGE", "DOWNMENUE_LIMATE20"})
    EXPECT_TRUE(sent.count(n)) << n << " was never sent";
}
