// Loaded into the game with LD_PRELOAD by bench_startup: every frame the game puts on screen
// (SDL_RenderPresent, or SDL_UpdateWindowSurface for a frame drawn into the window's own
// surface) appends the monotonic clock, in nanoseconds, to the file named by
// BV_PRESENT_LOG. The game itself is the shipped binary, untouched.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;
struct SDL_Window;

namespace {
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
