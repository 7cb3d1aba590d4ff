#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
// Draws the game's application icon at every size a desktop asks for, into
// <resources>/Icons/app_<size>.png (argv[1] is the generated resources folder). Each size is
// drawn from the shapes themselves rather than shrunk from one big picture, so the 16-pixel
// icon stays as sharp as the 512-pixel one. The window uses app_64; the install step copies
// every size into the desktop's icon theme folders.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "art/canvas.h"
#include "art/output.h"

using namespace art;

namespace {

// One design on a 64-unit square, scaled to the size asked for.
Canvas appIcon(int size) {
  Canvas c(size, size);
  float k = size / 64.f;
  auto S = [k](float v) { return v * k; };
  Shape card = rrect(S(32), S(32), S(60), S(60), S(13));
  // Night-sky card with a soft highlight at the top, as the game's panels are.
  c.fill(card, vgrad(S(2), hex(0x2b3170), S(62), hex(0x0d1030)));
  if (size >= 32) {
    const float stars[][3] = {{12, 40, 0.8f}, {50, 44, 0.7f}, {44, 54, 0.6f}, {18, 55, 0.7f}, {55, 33, 0.5f}};
    for (auto& s : stars) c.fill(circle(S(s[0]), S(s[1]), S(s[2])), Col{1, 1, 1, 0.8f});
  }
  // Three bricks across the top: warm, green and blue, glossy like the board's.
  const uint32_t colours[3] = {0xff6a3d, 0x35d07f, 0x3f8cff};
  for (int i = 0; i < 3; i++) {
    float cx = S(14 + i * 18.f), cy = S(16);
    Shape b = rrect(cx, cy, S(15), S(13), S(3.2f));
    c.fill(b, vgrad(cy - S(6.5f), shade(hex(colours[i]), 0.25f), cy + S(6.5f), shade(hex(colours[i]), -0.2f)));
    c.fill(rrect(cx, cy - S(3), S(11), S(3.2f), S(1.6f)), Col{1, 1, 1, 0.35f});
  }
  // The aim line: dots rising from the ball towards the middle brick.
  if (size >= 24) {
    for (int i = 0; i < 4; i++) {
      float t = i / 4.f;
      c.fill(circle(S(38 - t * 6), S(47 - t * 20), S(1.5f)), Col{1, 1, 1, 0.55f + 0.1f * i});
    }
  }
  // The ball, big and bright, with its shine.
  float bx = S(40), by = S(50), r = S(7.5f);
  c.glow(circle(bx, by, r), S(4), hex(0x9fc4ff, 0.45f));
  c.fill(circle(bx, by, r), radial(bx - r * 0.35f, by - r * 0.4f, r * 1.6f, hex(0xffffff), hex(0xaab6e0)));
  c.fill(ellipse(bx - r * 0.35f, by - r * 0.45f, r * 0.4f, r * 0.25f), Col{1, 1, 1, 0.8f}, std::max(1.f, S(1.2f)));
  c.fill(ring(card, std::max(1.f, S(1.4f))), hex(0x7f8cff, 0.55f));
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_icons <generated Resources folder>\n");
    return 2;
  }
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "gen_icons: SDL_image cannot write PNG: %s\n", IMG_GetError());
    return 1;
  }
  std::filesystem::path dir = std::filesystem::path(argv[1]) / "Icons";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    Canvas img = appIcon(size);
    SDL_Surface* surf = Output::toSurface(img);
    std::string file = (dir / ("app_" + std::to_string(size) + ".png")).string();
    if (!surf || IMG_SavePNG(surf, file.c_str()) != 0) {
      std::fprintf(stderr, "gen_icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
      SDL_FreeSurface(surf);
      return 1;
    }
    SDL_FreeSurface(surf);
  }
  IMG_Quit();
  return 0;
}
