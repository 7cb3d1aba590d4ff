// The level map through the real game: from the lobby to the map, a level won from the map,
// and back on the map with its new stars, on screen and in the pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "scenario/scenario_support.h"

using scenario::runGame;

namespace {
std::vector<std::string> scenes(const scenario::Run& r) {
  std::vector<std::string> out;
  for (auto& s : r.of("scene")) out.push_back(s["name"]);
  return out;
}

struct Rgb {
  int r, g, b;
};
Rgb pixel(SDL_Surface* s, int x, int y) {
  Uint32 p = 0;
  std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  return {r, g, b};
}
bool gold(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 130; }

// Entry 1 sits at the top left of the list; its three small stars, in screen pixels.
constexpr int kStarX[3] = {72, 110, 148};
constexpr int kStarY[3] = {392, 396, 392};

// The fixture's levels hold one brick of 1 straight above the muzzle: one volley wins with two
// stars (thresholds 5, 10, 20).
const char* kWinFromTheMap = R"(frames 90
click BtnLevel
frames 10
screenshot DIR/map_before.png
click Level1
frames 15
click BtnStart
until GAME_SHOOP_START 10
aim 90
fire
until GAME_WIN 60
frames 30
click BtnLobby
frames 20
screenshot DIR/map_after.png
click Level1
frames 15
click BtnStart
until GAME_SHOOP_START 10
aim 90
fire
until GAME_WIN 60
frames 30
click BtnLobby
frames 20
)";
}  // namespace

TEST(LevelMapScenario, ALevelWonFromTheMapComesBackToTheMapWithItsNewStars) {
  auto dir = scenario::tempDir("map");
  std::string script = kWinFromTheMap;
  for (size_t at; (at = script.find("DIR")) != std::string::npos;) script.replace(at, 3, dir.string());
  auto r = runGame("--streaming-assets " + std::string(BV_TEST_DIR) + "/scenario/fixtures/one_brick", script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (auto& l : r.of("log")) EXPECT_NE(l["level"], "error") << l.dump();
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"LogoScene", "StartScene", "LevelScene", "GameScene", "LevelScene",
                                                 "GameScene", "LevelScene"}))
      << "the pass panel's way back leads to the map both times";

  std::vector<nlohmann::json> starts, stars;
  for (auto& e : r.of("event")) {
    if (e["name"] == "GAME_PLAY_START") starts.push_back(e["args"][0]);
    if (e["name"] == "UPDATA_STAR") stars.push_back(e["args"][0]);
  }
  EXPECT_EQ(starts, (std::vector<nlohmann::json>{1, 1})) << "the current level, then the same level passed";
  EXPECT_EQ(stars, std::vector<nlohmann::json>{2}) << "a replay with no better result adds no stars";

  // Before: level 1 is current with three empty stars. After: two full stars and a faded one.
  SDL_Surface* before = IMG_Load((dir / "map_before.png").string().c_str());
  SDL_Surface* after = IMG_Load((dir / "map_after.png").string().c_str());
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(gold(pixel(before, kStarX[i], kStarY[i])));
    EXPECT_EQ(gold(pixel(after, kStarX[i], kStarY[i])), i < 2);
  }
  SDL_FreeSurface(before);
  SDL_FreeSurface(after);
  std::filesystem::remove_all(dir);
}

TEST(LevelMapScenario, TheScrollbarHandleIsAsLongAsTheListShowsFromTheFirstFrame) {
  // 150 levels, four to a row, of which the view shows about four rows: the handle takes a
  // small part of its track on every frame the map is up, the first one too.
  std::string script = "frames 150\nclick BtnLevel\n";
  for (int i = 0; i < 6; ++i) script += "frames 1\ntree Scrollbar\n";
  auto r = runGame("", script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int seen = 0;
  for (auto& t : r.of("tree")) {
    float track = 0, handle = 0;
    for (auto& n : t["nodes"]) {
      if (n["name"] == "Scrollbar") track = n["rect"][3];
      if (n["name"] == "Handle") handle = n["rect"][3];
    }
    ASSERT_GT(track, 0);
    ++seen;
    EXPECT_GT(handle, 0) << "frame " << seen;
    EXPECT_LT(handle, track * 0.3f) << "frame " << seen << ": the handle fills the track";
  }
  EXPECT_EQ(seen, 6);
}
