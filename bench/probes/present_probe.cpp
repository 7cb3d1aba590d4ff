// Loaded into the game with LD_PRELOAD by bench_startup: every frame the game puts on screen
// (SDL_RenderPresent) appends the monotonic clock, in nanoseconds, to the file named by
// BV_PRESENT_LOG. The game itself is the shipped binary, untouched.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static std::FILE* out = [] {
    const char* path = std::getenv("BV_PRESENT_LOG");
    return path ? std::fopen(path, "w") : nullptr;
  }();
  if (real) real(renderer);
  if (!out) return;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::fprintf(out, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  std::fflush(out);
}
