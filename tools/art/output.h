#pragma once
// Writing the drawn sprites: PNG files by resource path, nine-slice border files, the contact
// sheet used to review the whole set at a glance, and the generated list of sprites.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"

namespace art {

struct Sprite {
  std::string path;  // resource path without extension
  std::string what;  // what it is for, for the sprite list
  Canvas img;
  int border[4] = {0, 0, 0, 0};  // nine-slice: left bottom right top
  bool nine = false;
};

class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}

  /// Records a sprite; every sprite is written by writeAll().
  Sprite& add(const std::string& path, Canvas img, const std::string& what) {
    sprites_.push_back({path, what, std::move(img)});
    return sprites_.back();
  }
  void nineSlice(Sprite& s, int l, int b, int r, int t) {
    s.nine = true;
    s.border[0] = l, s.border[1] = b, s.border[2] = r, s.border[3] = t;
  }
  const std::deque<Sprite>& sprites() const { return sprites_; }

  /// Writes every sprite as <root>/<path>.png (and <path>.9); false after reporting a failure.
  bool writeAll() const {
    for (const Sprite& s : sprites_) {
      std::filesystem::path file = std::filesystem::path(root_) / (s.path + ".png");
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      if (!writePng(s.img, file.string())) {
        std::fprintf(stderr, "gen_sprites: cannot write %s\n", file.string().c_str());
        return false;
      }
      std::filesystem::path nine = std::filesystem::path(root_) / (s.path + ".9");
      if (s.nine) {
        std::ofstream out(nine);
        out << s.border[0] << ' ' << s.border[1] << ' ' << s.border[2] << ' ' << s.border[3] << '\n';
      } else {
        std::filesystem::remove(nine, ec);
      }
    }
    return true;
  }

  /// Markdown table of every sprite: path, size, nine-slice borders, purpose.
  void writeList(const std::string& file) const {
    std::ofstream out(file);
    out << "| resource path | pixels | 9-slice (l b r t) | what it is for |\n|---|---|---|---|\n";
    for (const Sprite& s : sprites_) {
      out << "| " << s.path << " | " << s.img.width() << " x " << s.img.height() << " | ";
      if (s.nine) out << s.border[0] << ' ' << s.border[1] << ' ' << s.border[2] << ' ' << s.border[3];
      out << " | " << s.what << " |\n";
    }
  }

  /// 8-bit RGBA, every row unfiltered. The game decodes unfiltered rows three times as fast
  /// (4 ms instead of 14 for a 720 x 1280 background), and our flat-coloured art compresses
  /// about as well without the filters (102 KB against 106 for that background).
  static bool writePng(const Canvas& c, const std::string& file) {
    std::FILE* fp = std::fopen(file.c_str(), "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(c.width()) * 4);
    volatile bool ok = info != nullptr;  // volatile: libpng reports errors by longjmp
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
      png_init_io(png, fp);
      png_set_IHDR(png, info, static_cast<png_uint_32>(c.width()), static_cast<png_uint_32>(c.height()), 8,
                   PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
      png_set_compression_level(png, 9);
      png_write_info(png, info);
      auto to8 = [](float v) { return static_cast<png_byte>(clamp01(v) * 255 + 0.5f); };
      for (int y = 0; y < c.height(); y++) {
        for (int x = 0; x < c.width(); x++) {
          Col p = c.at(x, y);
          png_byte* px = &row[static_cast<size_t>(x) * 4];
          px[0] = to8(p.r), px[1] = to8(p.g), px[2] = to8(p.b), px[3] = to8(p.a);
        }
        png_write_row(png, row.data());
      }
      png_write_end(png, info);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(fp) == 0 && ok;
  }

  static SDL_Surface* toSurface(const Canvas& c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.width(), c.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto to8 = [](float v) { return Uint32(clamp01(v) * 255 + 0.5f); };
    for (int y = 0; y < c.height(); y++) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < c.width(); x++) {
        Col p = c.at(x, y);
        row[x] = (to8(p.a) << 24) | (to8(p.r) << 16) | (to8(p.g) << 8) | to8(p.b);
      }
    }
    return s;
  }

 private:
  std::string root_;
  std::deque<Sprite> sprites_;
};

/// A sans-serif font file found through fontconfig, or "" when there is none.
inline std::string findFont() {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
    FcChar8* f = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<char*>(f);
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return file;
}

/// Contact sheet: every sprite shrunk into a labelled cell on a checkered ground, plus extra
/// previews (tinted bricks) given by the caller.
/// `inner` is the picture area of a cell; sprites smaller than half of it are enlarged up to zoom.
inline bool writeContactSheet(const std::vector<const Sprite*>& sprites, const std::string& file, int inner = 136,
                              float zoom = 2) {
  const int cols = std::max(4, 1500 / (inner + 14)), cw = inner + 14, ch = inner + 36;
  int rows = int(sprites.size() + cols - 1) / cols;
  Canvas sheet(cols * cw, rows * ch);
  sheet.each([](float x, float y) { return ((int(x) / 16 + int(y) / 16) % 2) ? hex(0x343848) : hex(0x2a2d3a); });
  for (size_t i = 0; i < sprites.size(); i++) {
    const Canvas& img = sprites[i]->img;
    float k = std::min(1.f, std::min(float(inner) / img.width(), float(inner) / img.height()));
    if (k >= 1)
      k = std::max(1.f, std::min(zoom, std::floor(std::min(float(inner) / img.width(), float(inner) / img.height()))));
    int cx = int(i % cols) * cw, cy = int(i / cols) * ch;
    float ox = cx + (cw - img.width() * k) / 2, oy = cy + 6 + (inner - img.height() * k) / 2;
    sheet.draw(img, ox, oy, k);
  }
  SDL_Surface* surf = Output::toSurface(sheet);
  if (!surf) return false;
  std::string font = findFont();
  if (!font.empty() && TTF_Init() == 0) {
    if (TTF_Font* f = TTF_OpenFont(font.c_str(), 11)) {
      for (size_t i = 0; i < sprites.size(); i++) {
        std::string name = sprites[i]->path;
        if (name.size() > 24) name = name.substr(name.size() - 24);
        SDL_Surface* t = TTF_RenderUTF8_Blended(f, name.c_str(), SDL_Color{230, 230, 240, 255});
        if (!t) continue;
        SDL_Rect dst{int(i % cols) * cw + 4, int(i / cols) * ch + ch - 22, t->w, t->h};
        SDL_BlitSurface(t, nullptr, surf, &dst);
        SDL_FreeSurface(t);
      }
      TTF_CloseFont(f);
    }
    TTF_Quit();
  }
  bool ok = IMG_SavePNG(surf, file.c_str()) == 0;
  SDL_FreeSurface(surf);
  return ok;
}

}  // namespace art
