#include "png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng::png {

namespace {
// B, G, R, A in memory: SDL's ARGB8888 on a little-endian machine, its BGRA32 everywhere.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_BGRA32;
}  // namespace

namespace {
// libpng reports errors by longjmp; what the decoder must let go of then is kept here, in
// plain pointers, not in objects that a longjmp would skip the destructors of.
struct Reading {
  std::FILE* fp = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* surface = nullptr;
  png_bytep* rows = nullptr;
  char message[160] = "";
};

void onError(png_structp png, png_const_charp msg) {
  auto* r = static_cast<Reading*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", msg);
  png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

// Decodes into r.surface; false (r.message says why) on a broken file.
bool decode(Reading& r) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, r.fp);
  // The chunks' CRCs already check every compressed byte; the zlib stream's own Adler-32 sum
  // over every inflated byte was a third of the decode and checks nothing more.
#ifdef PNG_IGNORE_ADLER32
  png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(r.png, r.info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  // Every kind of PNG becomes 8-bit B, G, R, A.
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
  if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
  if (depth == 16) png_set_strip_16(r.png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);  // no effect where there is alpha already
  png_set_bgr(r.png);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (w == 0 || h == 0 || w > (1u << 15) || h > (1u << 15) || png_get_rowbytes(r.png, r.info) != w * 4) {
    std::snprintf(r.message, sizeof r.message, "unsupported size or pixel layout");
    return false;
  }
  r.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, kFormat);
  r.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (!r.surface || !r.rows) {
    std::snprintf(r.message, sizeof r.message, "out of memory");
    return false;
  }
  for (png_uint_32 y = 0; y < h; ++y) r.rows[y] = static_cast<png_bytep>(r.surface->pixels) + y * r.surface->pitch;
  png_read_image(r.png, r.rows);
  png_read_end(r.png, nullptr);
  return true;
}
}  // namespace

SDL_Surface* load(const std::string& file, std::string& why) {
  Reading r;
  r.fp = std::fopen(file.c_str(), "rb");
  if (!r.fp) {
    why = "cannot be opened";
    return nullptr;
  }
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
  r.info = r.png ? png_create_info_struct(r.png) : nullptr;
  const bool ok = r.info && decode(r);
  if (!ok) {
    why = r.message[0] ? r.message : "out of memory";
    if (r.surface) SDL_FreeSurface(r.surface);
    r.surface = nullptr;
  }
  std::free(r.rows);
  png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
  std::fclose(r.fp);
  return r.surface;
}

bool save(SDL_Surface* surface, const std::string& file, std::string& why) {
  SDL_Surface* s = surface->format->format == kFormat ? surface : SDL_ConvertSurfaceFormat(surface, kFormat, 0);
  if (!s) {
    why = SDL_GetError();
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(s->w);
  image.height = static_cast<png_uint_32>(s->h);
  image.format = PNG_FORMAT_BGRA;
  // Made in memory, then written with every step checked: libpng's own file writer does not
  // see a disk that refuses the last bytes (a full disk, /dev/full).
  png_alloc_size_t size = 0;
  bool ok = png_image_write_get_memory_size(image, size, 0, s->pixels, s->pitch, nullptr) != 0;
  std::vector<unsigned char> bytes(ok ? size : 0);
  if (ok) ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, s->pixels, s->pitch, nullptr) != 0;
  if (!ok) why = image.message;
  if (s != surface) SDL_FreeSurface(s);
  if (!ok) return false;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done < size) why = std::strerror(errno ? errno : EIO);
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (::close(fd) != 0 && done == size) {
    why = std::strerror(errno);
    done = 0;
  }
  // No cut-off picture stays behind (a device such as /dev/full is left alone).
  if (done < size && regular) ::unlink(file.c_str());
  return done == size;
}

}  // namespace eng::png
