// The generated pictures the game ships: a nine-slice picture stretches its middle bands, so
// every row of the vertical middle band must look like its neighbours (and every column of the
// horizontal one), or a stretched card shows a step in its border.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

/// The largest difference of one channel between two pixels of a 32-bit RGBA surface.
int pixelStep(const SDL_Surface* s, int x0, int y0, int x1, int y1) {
  auto at = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
  const Uint8* a = at(x0, y0);
  const Uint8* b = at(x1, y1);
  int most = 0;
  for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[c]) - int(b[c])));
  return most;
}

TEST(GeneratedArt, NineSliceMiddleBandsHaveNoStep) {
  const fs::path root = fs::path(BV_GAME_BINARY).parent_path() / "generated-assets" / "Resources";
  int checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".9") continue;
    int l = 0, b = 0, r = 0, t = 0;
    std::ifstream(e.path()) >> l >> b >> r >> t;
    fs::path png = e.path();
    png.replace_extension(".png");
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << png;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ++checked;
    // Rows of the vertical middle band (image rows run down: the top border comes first), in
    // the side slices, where a border runs down the card's edge.
    auto side = [](int i, int lo, int n, int hi) { return i < lo || i >= n - hi; };
    for (int y = t; t > 0 && b > 0 && y + 1 < s->h - b; ++y)
      for (int x = 0; x < s->w; ++x)
        if (side(x, l, s->w, r))
          EXPECT_LE(pixelStep(s, x, y, x, y + 1), 12) << png.filename() << ": a step between rows " << y << " and "
                                                      << y + 1 << " at column " << x << " of the stretched band";
    for (int x = l; l > 0 && r > 0 && x + 1 < s->w - r; ++x)
      for (int y = 0; y < s->h; ++y)
        if (side(y, t, s->h, b))
          EXPECT_LE(pixelStep(s, x, y, x + 1, y), 12) << png.filename() << ": a step between columns " << x << " and "
                                                      << x + 1 << " at row " << y << " of the stretched band";
    SDL_FreeSurface(s);
  }
  EXPECT_GT(checked, 0) << "no nine-slice picture under " << root;
}

}  // namespace
