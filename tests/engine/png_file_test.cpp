// PNG files read into the game's pixel order and written back.
#include "png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder, named after the process id so that test processes running
// side by side do not share files. It is created before the test and deleted with everything in it
// afterwards.
class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bv-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A 2 x 1 picture written by libpng in `format` from `pixels` (`colormap` for palettes).
  std::string write(const char* name, png_uint_32 format, const std::vector<unsigned char>& pixels,
                    const std::vector<unsigned char>& colormap = {}) {
    std::string f = (dir / name).string();
    png_image im;
    // libpng's simplified API wants the struct zeroed before the version is set; stray bytes in
    // its opaque pointer would make the write fail.
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    im.width = 2;
    im.height = 1;
    im.format = format;
    // A palette entry takes four bytes, R, G, B, A, so the 8 bytes of the palette case make 2
    // entries, and no colormap makes 0.
    im.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
    EXPECT_TRUE(
        png_image_write_to_file(&im, f.c_str(), 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data()))
        << im.message;
    return f;
  }
  // The decoded pixel x as R, G, B, A.
  static std::array<int, 4> rgba(SDL_Surface* s, int x) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[x], s->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  fs::path dir;
};

TEST_F(PngFileTest, EveryColourTypeComesOutAsRgbaInTheGamesOrder) {
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<unsigned char> pixels, colormap;
    std::array<int, 4> first, second;
  };
  // Missing channels are filled in: RGB gets alpha 255, and a gray value is repeated, so 128
  // becomes 128, 128, 128, 255.
  const Case cases[] = {
      {"rgba.png", PNG_FORMAT_RGBA, {10, 20, 30, 40, 200, 150, 100, 255}, {}, {10, 20, 30, 40}, {200, 150, 100, 255}},
      {"rgb.png", PNG_FORMAT_RGB, {10, 20, 30, 200, 150, 100}, {}, {10, 20, 30, 255}, {200, 150, 100, 255}},
      {"gray.png", PNG_FORMAT_GRAY, {0, 128}, {}, {0, 0, 0, 255}, {128, 128, 128, 255}},
      {"gray_alpha.png", PNG_FORMAT_GA, {90, 0, 255, 128}, {}, {90, 90, 90, 0}, {255, 255, 255, 128}},
      // A palette whose second entry is see-through (a tRNS chunk).
      {"palette.png",
       PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP,
       {0, 1},
       {250, 10, 20, 255, 5, 6, 7, 0},
       {250, 10, 20, 255},
       {5, 6, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    SDL_Surface* s = eng::png::load(write(c.name, c.format, c.pixels, c.colormap), why);
    // Stops the test on null, because the checks below dereference the surface.
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(std::tuple(s->w, s->h), std::tuple(2, 1));
    EXPECT_EQ(rgba(s, 0), c.first);
    EXPECT_EQ(rgba(s, 1), c.second);
    SDL_FreeSurface(s);
  }
}

TEST_F(PngFileTest, BrokenFilesAreRefusedWithAReason) {
  const std::string good = write("good.png", PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8});
  std::ifstream in(good, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string flipped = bytes;
  const size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // The data starts 4 bytes after the chunk name, so +6 is its third byte, the first after the
  // two-byte zlib header. XOR with a nonzero value is certain to change it, and the chunk's CRC no
  // longer matches.
  flipped[idat + 6] = static_cast<char>(flipped[idat + 6] ^ 0x5a);  // inside the pixel data
  const std::pair<const char*, std::string> broken[] = {
      {"text.png", "not a picture at all"},
      {"cut.png", bytes.substr(0, bytes.size() / 2)},
      {"flipped.png", flipped},
      {"empty.png", ""},
  };
  for (const auto& [name, content] : broken) {
    SCOPED_TRACE(name);
    const std::string f = (dir / name).string();
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before load opens it.
    std::ofstream(f, std::ios::binary) << content;
    // Declared inside the loop, so a reason left by the case before cannot satisfy the check.
    std::string why;
    EXPECT_EQ(eng::png::load(f, why), nullptr);
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  EXPECT_EQ(eng::png::load((dir / "missing.png").string(), why), nullptr);
  EXPECT_FALSE(why.empty());
}

TEST_F(PngFileTest, ASavedSurfaceReadsBackTheSame) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ABGR8888);  // not the game's order
  ASSERT_NE(s, nullptr);
  // A row is 3 * 4 = 12 bytes with no padding, so one flat index runs through both rows. All
  // channels stay within 0 to 255: i = 5 gives 200, 105, 35, 55.
  for (int i = 0; i < 6; ++i)
    static_cast<Uint32*>(s->pixels)[i] = SDL_MapRGBA(s->format, 40 * i, 255 - 30 * i, 7 * i, 255 - 40 * i);
  std::string why;
  const std::string f = (dir / "saved.png").string();
  ASSERT_TRUE(eng::png::save(s, f, why)) << why;
  SDL_Surface* back = eng::png::load(f, why);
  ASSERT_NE(back, nullptr) << why;
  for (int i = 0; i < 6; ++i) {
    Uint8 r, g, b, a;
    // Compared channel by channel, since the two surfaces pack the same colour into different
    // 32-bit words.
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[i], s->format, &r, &g, &b, &a);
    EXPECT_EQ(rgba(back, i), (std::array<int, 4>{r, g, b, a})) << i;
  }
  EXPECT_FALSE(eng::png::save(s, (dir / "no-such-folder" / "x.png").string(), why));
  EXPECT_FALSE(why.empty());
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
}

}  // namespace
