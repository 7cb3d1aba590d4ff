// Loaded into the game with LD_PRELOAD by bench_startup: every frame the game puts on screen
// (SDL_RenderPresent; SDL_UpdateWindowSurface for a frame drawn into the window's own surface;
// XPutImage then XSync on the game's own X connection for the first frame of the window the game
// makes itself) appends the monotonic clock, in nanoseconds, to the file named by
// BV_PRESENT_LOG. The game itself is the shipped binary, untouched.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;
struct SDL_Window;
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace {
// SDL opens X connections of its own while its display starts; their puts (cursors, the
// driver's frames) are not the game's.
bool insideSdlStart = false;
_XDisplay* gameDisplay = nullptr;
bool imagePut = false;

void noteFrameShown() {
  static std::FILE* out = [] {
    const char* path = std::getenv("BV_PRESENT_LOG");
    return path ? std::fopen(path, "w") : nullptr;
  }();
  if (!out) return;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::fprintf(out, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fflush(out);
}
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  noteFrameShown();
}

// A frame drawn into the window's own surface reaches the screen here instead.
extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Update = int (*)(SDL_Window*);
  static Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  int r = real ? real(window) : -1;
  if (r == 0) noteFrameShown();
  return r;
}

extern "C" int SDL_InitSubSystem(unsigned flags) {
  using Init = int (*)(unsigned);
  static Init real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  insideSdlStart = true;
  int r = real ? real(flags) : -1;
  insideSdlStart = false;
  return r;
}

extern "C" _XDisplay* XOpenDisplay(const char* name) {
  using Open = _XDisplay* (*)(const char*);
  static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
  _XDisplay* d = real ? real(name) : nullptr;
  if (!insideSdlStart && !gameDisplay) gameDisplay = d;
  return d;
}

extern "C" int XPutImage(_XDisplay* d, unsigned long w, _XGC* gc, _XImage* im, int sx, int sy, int dx, int dy,
                         unsigned int width, unsigned int height) {
  using Put = int (*)(_XDisplay*, unsigned long, _XGC*, _XImage*, int, int, int, int, unsigned int, unsigned int);
  static Put real = reinterpret_cast<Put>(dlsym(RTLD_NEXT, "XPutImage"));
  if (d && d == gameDisplay) imagePut = true;
  return real ? real(d, w, gc, im, sx, sy, dx, dy, width, height) : 0;
}

// The frame is on screen once the server has answered the XSync that follows the put.
extern "C" int XSync(_XDisplay* d, int discard) {
  using Sync = int (*)(_XDisplay*, int);
  static Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "XSync"));
  int r = real ? real(d, discard) : 0;
  if (d && d == gameDisplay && imagePut) {
    imagePut = false;
    noteFrameShown();
  }
  return r;
}
