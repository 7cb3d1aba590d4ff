// The play screen's HUD on the real game: each tool bought or taken from stock by a tap, the
// once-per-turn tools, a tool paid for by a watched video; the first frame of a level, a
// restart mid-volley, the recall button beside the ball count, and the `tree` command.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "data/game_data.h"
#include "engine/prefs.h"
#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {

/// Saved progress with these coins and this tool stock.
std::function<void(const std::filesystem::path&)> saved(int coins, const std::string& tools) {
  return [=](const std::filesystem::path& dir) {
    eng::Prefs::open((dir / "prefs.sqlite").string());
    GameData::setCoin(coins);
    GameData::setToolsArray(tools);
    eng::Prefs::close();
  };
}

std::vector<std::string> toolEvents(const scenario::Run& r) {
  static const std::set<std::string> tools = {"DOWNMENUE_LIMATE20", "GAME_ADD_BALL", "DOWNMENUE_LIMATELINE",
                                              "DOWNMENUE_ELIMATEEFF2", "DOWNMENUE_ADDIRON5"};
  std::vector<std::string> out;
  for (auto& e : r.of("event"))
    if (tools.count(e["name"])) out.push_back(e["name"].get<std::string>() + e["args"].dump());
  return out;
}

std::vector<nlohmann::json> eventArgs(const scenario::Run& r, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (auto& e : r.of("event"))
    if (e["name"] == name) out.push_back(e["args"]);
  return out;
}

}  // namespace

TEST(HudScenario, EveryToolIsBoughtOrTakenFromStockByATap) {
  // Tools 4 and 6 are in stock; the other three cost 150, 120 and 100 coins. The second taps on
  // 6 and 7 find their buttons off for the turn, the last tool 3 finds 50 coins: the toast says
  // they are short (the desktop edition has no video to offer) and nothing is spent.
  auto r = runGame("",
                   "level 1\nuntil GAME_SHOOP_START\n"
                   "click Tool3\nclick Tool4\nclick Tool5\nclick Tool6\nclick Tool7\n"
                   "frames 5\nclick Tool6\nclick Tool7\nframes 5\nclick Tool3\nframes 5\n",
                   saved(420, R"([{"ID":4,"num":1},{"ID":6,"num":2}])"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  EXPECT_EQ(toolEvents(r),
            (std::vector<std::string>{"DOWNMENUE_LIMATE20[]", "GAME_ADD_BALL[10]", "DOWNMENUE_LIMATELINE[]",
                                      "DOWNMENUE_ELIMATEEFF2[]", "DOWNMENUE_ADDIRON5[]"}))
      << "tools 6 and 7 act once per turn, and 50 coins buy no tool";
  EXPECT_EQ(eventArgs(r, "UPDATA_COIN"), (std::vector<nlohmann::json>{{270}, {150}, {50}}))
      << "stock first, coins only for the tools not in stock";
  std::vector<std::string> toasts;
  for (auto& m : r.of("message")) toasts.push_back(m["text"]);
  EXPECT_EQ(toasts, std::vector<std::string>{"钻石不足"});
  std::vector<std::string> tools;
  for (auto& a : r.of("analytics"))
    if (a["record"][0] == "20004") tools.push_back(a["record"][5]);
  EXPECT_EQ(tools, (std::vector<std::string>{"1|1", "1|2", "1|6", "1|4", "1|5"}));
}

TEST(HudScenario, AWatchedVideoPaysForTheTenBalls) {
  auto r =
      runGame("",
              "host simulated-adverts true\nlevel 1\nuntil GAME_SHOOP_START\nclick Tool4\nframes 20\nclick BtnYes\n"
              "until GAME_ADD_BALL 20\nframes 5\nstate\n",
              saved(0, ""));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(toolEvents(r), std::vector<std::string>{"GAME_ADD_BALL[10]"});
  EXPECT_GE(r.logIndex("VideoCallBack:视频播放成功"), 0);
  EXPECT_TRUE(eventArgs(r, "UPDATA_COIN").empty()) << "the video costs nothing";
}

namespace {

/// The nodes of the last `tree` line, by name (the first of each name).
std::map<std::string, nlohmann::json> lastTree(const scenario::Run& r) {
  std::map<std::string, nlohmann::json> out;
  auto trees = r.of("tree");
  if (trees.empty()) return out;
  for (auto& n : trees.back()["nodes"]) out.emplace(n["name"].get<std::string>(), n);
  return out;
}

long frameOf(const scenario::Run& r, const std::string& kind, const std::string& key, const std::string& value) {
  for (auto& l : r.trace)
    if (l.value("kind", "") == kind && l.value(key, "") == value) return l["frame"].get<long>();
  return -1;
}

}  // namespace

// The scene is drawn for the first time only once its level has started: no frame with every
// HUD box shown over a blank background, no frame dimmed by the level start panel.
TEST(HudScenario, TheFirstDrawnFrameIsTheLevelAsItStarts) {
  auto dir = scenario::tempDir("first");
  const auto shot = (dir / "first.png").string();
  auto r = runGame("", "level 1\nuntil GAME_PLAY_START 10\ntree\nframes 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const long loaded = frameOf(r, "scene", "name", "GameScene");
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(frameOf(r, "event", "name", "GAME_PLAY_START"), loaded) << "the level starts in the frame the scene loads";
  auto nodes = lastTree(r);
  ASSERT_FALSE(nodes.empty()) << r.output;
  for (const char* gone : {"DangerBox", "QuickPanel", "DownBox", "SliderBox", "YuLan", "Star"})
    EXPECT_EQ(nodes.count(gone), 0u) << gone << " is not on the first frame";
  for (const char* there : {"MenuBox", "Tool3", "BtnPause", "LevelBox", "EnemyBox"})
    EXPECT_EQ(nodes.count(there), 1u) << there;
  EXPECT_EQ(nodes["LevelBox"]["path"], "GameScene/GameCtolBox/LevelBox");
  // Drawing follows the tree: the aiming dots come before the bricks, so bricks cover them.
  std::vector<std::string> order;
  const auto trees = r.of("tree");
  for (auto& n : trees.back()["nodes"]) order.push_back(n["path"]);
  auto at = [&](const std::string& path) { return std::find(order.begin(), order.end(), path) - order.begin(); };
  EXPECT_LT(at("GameScene/Game/AimBox/LineManager"), at("GameScene/Game/EnemyBox"));
  int masks = 0;
  for (auto& m : r.of("mask")) {
    EXPECT_EQ(m["frame"].get<long>(), loaded) << m.dump();
    masks += m["active"] == true ? 1 : -1;
  }
  EXPECT_EQ(masks, 0) << "the start panel's mask is off again before the frame is drawn";

  // And the picture: the board's night sky, not a white sheet.
  auto pic = runGame("--screenshot " + shot + " --at-frame " + std::to_string(loaded), "level 1\nframes 3\n");
  ASSERT_EQ(pic.exitCode, 0) << pic.output;
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* px = static_cast<const uint8_t*>(rgb->pixels) + 600 * rgb->pitch + 360 * 4;
  EXPECT_LT(px[0] + px[1] + px[2], 3 * 100) << "the centre of the board is dark";
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
  std::filesystem::remove_all(dir);
}

// Restarting from the pause panel mid-volley: the balls of the cancelled volley no longer
// report, so the count under the muzzle is the new level's 50.
TEST(HudScenario, RestartMidVolleyShowsTheNewBallCount) {
  auto r = runGame(
      "",
      "level 1\nuntil GAME_SHOOP_START\naim 60\nfire\nuntil GAME_QUICKBG 30\n"
      "click BtnPause\nframes 20\nclick BtnRestart\nframes 15\nclick BtnStart\nuntil GAME_CREATE_BALL 10\nframes 240\n"
      "tree BallNumBox\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<nlohmann::json> counts;
  bool restarted = false;
  int creates = 0;
  for (auto& e : r.of("event")) {
    if (e["name"] == "GAME_CREATE_BALL" && ++creates == 2) restarted = true;
    if (restarted && e["name"] == "GAME_BALL_NUM_CHANGE") counts.push_back(e["args"][0]);
  }
  ASSERT_TRUE(restarted) << r.output;
  for (auto& c : counts) EXPECT_EQ(c, nlohmann::json::array({1, 50})) << "nothing of the old volley is counted";
  auto nodes = lastTree(r);
  ASSERT_EQ(nodes.count("Text"), 1u);
  EXPECT_EQ(nodes["Text"]["text"], "x50");
  std::vector<nlohmann::json> quick;
  for (auto& e : r.of("event"))
    if (e["name"] == "GAME_QUICKBG") quick.push_back(e["args"]);
  ASSERT_FALSE(quick.empty());
  EXPECT_EQ(quick.back(), nlohmann::json::array({2})) << "the speed-up ends with the cancelled volley";
}

// During a volley the recall button sits below the ball count, wherever the muzzle is.
TEST(HudScenario, TheRecallButtonLeavesTheBallCountVisible) {
  auto r = runGame("", "level 1\nuntil GAME_SHOOP_START\naim 30\nfire\nframes 30\ntree\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto nodes = lastTree(r);
  ASSERT_EQ(nodes.count("DownBox"), 1u) << r.output;
  ASSERT_EQ(nodes.count("BallNumBox"), 1u);
  nlohmann::json label;
  const auto trees = r.of("tree");
  for (auto& n : trees.back()["nodes"])
    if (n["path"] == "GameScene/Game/BallNumBox/Text") label = n;
  ASSERT_FALSE(label.is_null());
  const auto& down = nodes["DownBox"]["rect"];
  const float downTop = down[1].get<float>() + down[3].get<float>();
  const float labelBottom = label["rect"][1].get<float>();
  EXPECT_LE(downTop, labelBottom) << "the button's top stays under the label, for any x of the muzzle";
  EXPECT_TRUE(nodes["DownBox"]["clickable"]);
}

// Started straight into the play scene: the first level plays once started, and nothing
// complains.
TEST(HudScenario, PlaySceneWithoutAChosenLevelPlaysTheFirst) {
  auto r = runGame("--scene GameScene", "frames 15\nclick BtnStart\nframes 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_EQ(l["text"].get<std::string>().find("not loaded"), std::string::npos) << l.dump();
  std::vector<nlohmann::json> starts;
  for (auto& e : r.of("event"))
    if (e["name"] == "GAME_PLAY_START") starts.push_back(e["args"]);
  EXPECT_EQ(starts, std::vector<nlohmann::json>{nlohmann::json::array({1})});
}

TEST(HudScenario, TreeOfAMissingNodeStopsTheRunNamingIt) {
  auto r = runGame("", "frames 2\ntree NoSuchNode\nframes 2\n");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("no active node named \"NoSuchNode\""), std::string::npos) << r.output;
  EXPECT_TRUE(r.of("tree").empty());
}

// Precise aim: the slider's handle dragged to the right aims there, letting go fires.
TEST(HudScenario, TheSliderAimsAndLettingGoFires) {
  auto r = runGame("",
                   "level 1\nuntil GAME_SHOOP_START\nclick BtnSlider\nframes 5\ndown 0 -486\n"
                   "move 50 -486\nmove 100 -486\nframes 2\ntree ShootSlider\nup 100 -486\nframes 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<nlohmann::json> aims, forces;
  for (auto& e : r.of("event")) {
    if (e["name"] == "GAME_SHOOT_MOVE") aims.push_back(e["args"][0]);
    if (e["name"] == "GAME_BALL_FORCE") forces.push_back(e["args"][0]);
  }
  ASSERT_FALSE(aims.empty()) << r.output;
  const float muzzleX = 0;  // level 1 starts with the muzzle in the middle
  EXPECT_GT(aims.back()[0].get<float>(), muzzleX + 50) << "the handle moved right of the middle";
  const float dx = aims.back()[0].get<float>() - muzzleX, dy = aims.back()[1].get<float>() + 390;
  EXPECT_NEAR(std::hypot(dx, dy), 400, 0.5) << "the aim point lies 400 units from the launch point";
  ASSERT_EQ(forces.size(), 1u) << "letting go fires";
  EXPECT_GT(forces[0][0].get<float>(), 0) << "to the right";
  EXPECT_GT(forces[0][1].get<float>(), 0) << "and up";
}

// No two controls of the HUD share a place while they are up together, nor across the end of
// a volley, which comes without a tap: a recall tapped late must not land on a tool. Only the
// menu and the precise-aim strip, which the player switches between by a tap on the same
// place, may cover each other.
TEST(HudScenario, NoTwoButtonsShareAPlace) {
  auto r = runGame("",
                   "level 1\nuntil GAME_SHOOP_START\ntree GameCtolBox\nclick BtnSlider\nframes 3\ntree GameCtolBox\n"
                   "click BtnBack\nframes 3\naim 60\nfire\nframes 20\ntree GameCtolBox\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  struct Control {
    std::string phase, name;
    float x, y, w, h;
  };
  std::vector<Control> controls;
  const char* phases[] = {"menu", "slider", "volley"};
  auto trees = r.of("tree");
  ASSERT_EQ(trees.size(), 3u) << r.output;
  for (size_t i = 0; i < trees.size(); ++i)
    for (auto& n : trees[i]["nodes"])
      if (n["clickable"] == true) {
        auto rect = n["rect"];
        controls.push_back({phases[i], n["name"], rect[0], rect[1], rect[2], rect[3]});
      }
  std::set<std::string> names;
  for (const Control& c : controls) names.insert(c.name);
  for (const char* seen : {"DownBox", "Tool3", "Tool7", "BtnSlider", "BtnBack", "ShootSlider", "BtnPause"})
    EXPECT_EQ(names.count(seen), 1u) << seen;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const Control &a = controls[i], &b = controls[j];
      if (a.name == b.name) continue;  // the same button in two phases
      const std::set<std::string> pair{a.phase, b.phase};
      if (pair == std::set<std::string>{"menu", "slider"}) continue;
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << a.name << " (" << a.phase << ") and " << b.name << " (" << b.phase << ")";
    }
}

TEST(HudScenario, TotalsAndStocksFitTheirPillsAtTheLargestValues) {
  // The most the store can hold of coins, stars and every tool: the lobby's, the map's and the
  // play screen's totals and the tools' stock pills stay inside their pills, written short
  // (2.1B, 21亿) and readable: no figure shrinks below four fifths of its size.
  const std::string most = "2147483647";
  std::string tools = "[";
  for (int id : {3, 4, 5, 6, 7})
    tools += std::string(id > 3 ? "," : "") + R"({"ID":)" + std::to_string(id) + R"(,"num":)" + most + "}";
  tools += "]";
  auto prepare = [&](const std::filesystem::path& dir) {
    eng::Prefs::open((dir / "prefs.sqlite").string());
    GameData::setCoin(2147483647);
    GameData::setStars(2147483647);
    GameData::setToolsArray(tools);
    eng::Prefs::close();
  };
  const std::regex total(R"(/(Coins|Stars|CoinBox|StarBox)/Text$)"), stock(R"(/Tool\d/Stock/Text$)");
  for (const char* lang : {"zh", "en"}) {
    SCOPED_TRACE(lang);
    auto r = runGame("",
                     std::string("language ") + lang +
                         "\nframes 150\ntree\nclick BtnLevel\nframes 60\ntree\nlevel 1\nuntil GAME_SHOOP_START\n"
                         "frames 30\ntree\n",
                     prepare);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int totals = 0, stocks = 0;
    for (auto& t : r.of("tree")) {
      std::map<std::string, nlohmann::json> rects;
      for (auto& n : t["nodes"]) rects[n["path"]] = n["rect"];
      for (auto& n : t["nodes"]) {
        const std::string path = n["path"];
        const bool isTotal = std::regex_search(path, total), isStock = std::regex_search(path, stock);
        if (!isTotal && !isStock) continue;
        SCOPED_TRACE(path + " \"" + n.value("text", "") + "\"");
        (isTotal ? totals : stocks)++;
        EXPECT_TRUE(n.value("fits", false)) << "the figure fits its box";
        EXPECT_GE(n.value("fontSize", 0) * 5, n.value("shrunkFrom", 0) * 4) << "readable";
        const auto& box = n["rect"];
        const auto& pill = rects[path.substr(0, path.size() - std::string("/Text").size())];
        ASSERT_TRUE(pill.is_array());
        EXPECT_GE(box[0].get<float>(), pill[0].get<float>());
        EXPECT_LE(box[0].get<float>() + box[2].get<float>(), pill[0].get<float>() + pill[2].get<float>());
      }
    }
    EXPECT_EQ(totals, 6) << "two totals each on the lobby, the map and the play screen";
    EXPECT_EQ(stocks, 5);
  }
}
