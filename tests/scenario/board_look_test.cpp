// The board as the game draws it: a brick's count must read on the body it stands on. The
// plain bricks' pictures are tinted at run time and the plus/minus brick swaps its picture as it
// opens and shuts, so the body is measured in the drawn picture, not in the sprite.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenario/scenario_support.h"

namespace {

struct Rgb {
  double r, g, b;
};

/// Relative luminance of an sRGB colour with channels from 0 to 1.
double luminance(Rgb c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

/// How far two colours stand apart in brightness: 1 (alike) to 21 (black on white).
double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The median colour of the screen pixels in a world rectangle (x, y its lower-left corner).
Rgb median(SDL_Surface* s, float x, float y, float w, float h) {
  std::vector<double> rs, gs, bs;
  for (int py = static_cast<int>(640 - (y + h)); py < static_cast<int>(640 - y); ++py)
    for (int px = static_cast<int>(x + 360); px < static_cast<int>(x + w + 360); ++px) {
      Uint8 r, g, b;
      SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[py * (s->pitch / 4) + px], s->format, &r, &g, &b);
      rs.push_back(r / 255.0);
      gs.push_back(g / 255.0);
      bs.push_back(b / 255.0);
    }
  auto mid = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {mid(rs), mid(gs), mid(bs)};
}

}  // namespace

TEST(BoardLook, ThePlusMinusCountReadsOnItsBodyOpenAndShutPlainAndDoubled) {
  // Level 10 opens with a row of plus/minus bricks, open and shut by turns. Large bold figures
  // read at a contrast of 3:1 against what lies behind them.
  const auto png = scenario::tempDir("look") / "board.png";
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double damage" : "plain");
    auto r = scenario::runGame("", std::string("level 10\nuntil GAME_SHOOP_START\n") +
                                       (doubled ? "emit DOWNMENUE_ELIMATEEFF2\n" : "") +
                                       "frames 30\ntree EnemyBox\nscreenshot " + png.string() + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    int open = 0, shut = 0;
    for (auto& t : r.of("tree")) {
      for (auto& n : t["nodes"]) {
        const std::string path = n["path"];
        if (path.size() < 13 || path.compare(path.size() - 13, 13, "/type_1_7/Num") != 0 || !n.contains("color"))
          continue;
        // The body: the brick's lower strip under the figure, clear of its badge and edges.
        const auto& rect = n["rect"];
        const float x = rect[0], y = rect[1];
        const Rgb body = median(s, x + 14, y - 4, 32, 8);
        const Rgb digits{n["color"][0], n["color"][1], n["color"][2]};
        (luminance(body) > 0.3 ? open : shut)++;
        EXPECT_GE(contrast(digits, body), 3.0)
            << path << " \"" << n.value("text", "") << "\" on a body of luminance " << luminance(body);
      }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(open, 0) << "an open brick was seen";
    EXPECT_GT(shut, 0) << "a shut brick was seen";
  }
  std::filesystem::remove_all(png.parent_path());
}
