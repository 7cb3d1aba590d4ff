// The window bring-ups: SDL's own window, the game's first-frame window taken over by SDL,
// the renderer, the window's remembered place, and full screen.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app_parts.h"
#include "early_window.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "png_file.h"

namespace eng {

// Without a session bus SDL's start (its D-Bus side: screen saver, input methods) makes libdbus
// fork the game to run dbus-launch, which starts a bus for the X session if it is installed. A
// game should not start a user's bus, and one it started would serve none of those anyway: with
// no bus address and no bus socket in XDG_RUNTIME_DIR, the bus is marked disabled instead.
void preferNoBusLaunch() {
  if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus) return;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(run) / "bus", ec)) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

namespace {
// The window remembers its place and size in the store between runs.
constexpr const char* kWinX = "window.x";
constexpr const char* kWinY = "window.y";
constexpr const char* kWinW = "window.w";
constexpr const char* kWinH = "window.h";
constexpr const char* kWinFull = "window.fullscreen";
}  // namespace

StoredWindow storedWindow() {
  Prefs& pr = Prefs::get();
  StoredWindow s;
  if (pr.hasKey(kWinW) && pr.hasKey(kWinH)) s.size = SDL_Point{pr.getInt(kWinW), pr.getInt(kWinH)};
  if (pr.hasKey(kWinX) && pr.hasKey(kWinY)) s.corner = SDL_Point{pr.getInt(kWinX), pr.getInt(kWinY)};
  s.fullscreen = pr.getInt(kWinFull, 0) != 0;
  return s;
}

WindowPlace chooseWindowPlace(const StoredWindow& stored, const SDL_Rect& usable,
                              const std::vector<SDL_Rect>& screens) {
  WindowPlace p;
  p.h = std::min(1280, static_cast<int>(usable.h * 0.92));
  p.w = p.h * 9 / 16;
  if (stored.size) {
    p.w = std::clamp(stored.size->x, kMinWindowW, 8192);
    p.h = std::clamp(stored.size->y, kMinWindowH, 8192);
  }
  if (stored.corner)
    for (const SDL_Rect& b : screens)
      if (SDL_PointInRect(&*stored.corner, &b)) {
        p.corner = stored.corner;
        break;
      }
  p.fullscreen = stored.fullscreen;
  return p;
}

bool App::Impl::openWindow() {
  // The window's own surface goes to the screen as it is (the first frame is drawn there),
  // not through a texture of a hidden renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Rect usable{0, 0, 720, 1280};
  SDL_GetDisplayUsableBounds(0, &usable);
  std::vector<SDL_Rect> screens;
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(d, &b) == 0) screens.push_back(b);
  }
  const WindowPlace place = chooseWindowPlace(storedWindow(), usable, screens);
  const int w = place.w, h = place.h;
  const int x = place.corner ? place.corner->x : SDL_WINDOWPOS_CENTERED;
  const int y = place.corner ? place.corner->y : SDL_WINDOWPOS_CENTERED;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Made for OpenGL from the start, so that the accelerated renderer does not make the
  // window again. On X11 the context comes through EGL, which opens the window without the
  // probe context that GLX makes first; where EGL fails, GLX; without OpenGL the window still
  // opens, for the software renderer.
  const char* title = shownWindowTitle().c_str();
  window = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
  if (!window && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
    window = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
  }
  if (!window) window = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!window) {
    std::fprintf(stderr, "window cannot be created: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowTitle(window, shownWindowTitle().c_str());  // it may have changed since the window opened
  finishWindow();
  return true;
}

bool App::Impl::adoptWindow() {
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
  const void* xid = reinterpret_cast<const void*>(static_cast<uintptr_t>(early_window::id()));
  window = SDL_CreateWindowFrom(xid);
  if (!window) {
    Log::warning(std::string("OpenGL is not available in the window: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "0");
    window = SDL_CreateWindowFrom(xid);
  }
  if (!window) return false;
  if (!early_window::handOver(window)) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  SDL_SetWindowResizable(window, SDL_TRUE);
  SDL_SetWindowTitle(window, shownWindowTitle().c_str());  // it may have changed since the window opened
  finishWindow();
  return true;
}

void App::Impl::finishWindow() {
  SDL_SetWindowMinimumSize(window, kMinWindowW, kMinWindowH);
  std::string icon = appIdentity().icon.empty() ? "" : Resources::findResourceFile(appIdentity().icon, {".png"});
  std::string why;
  if (SDL_Surface* s = icon.empty() ? nullptr : png::load(icon, why)) {
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }
}

bool App::Impl::presentEarly() {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && copyFirstFrame(surface) && SDL_UpdateWindowSurface(window) == 0;
}

bool App::Impl::copyFirstFrame(SDL_Surface* surface) {
  if (!offSurface) return false;
  SDL_Rect to = designViewport(surface->w, surface->h);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, to8(kClear.r), to8(kClear.g), to8(kClear.b)));
  // The offscreen frame is read in the target's format when only the alpha byte differs.
  const SDL_PixelFormat* a = offSurface->format;
  const SDL_PixelFormat* b = surface->format;
  SDL_Surface* from = nullptr;
  if (a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
      a->Bmask == b->Bmask)
    from = SDL_CreateRGBSurfaceWithFormatFrom(offSurface->pixels, offSurface->w, offSurface->h, 32, offSurface->pitch,
                                              b->format);
  else
    from = SDL_ConvertSurface(offSurface, b, 0);
  if (!from) return false;
  bool ok = SDL_SoftStretchLinear(from, nullptr, surface, &to) == 0 || SDL_BlitScaled(from, nullptr, surface, &to) == 0;
  SDL_FreeSurface(from);
  return ok;
}

bool App::Impl::makeRenderer() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // read by every texture made from now on
#if SDL_VERSION_ATLEAST(2, 28, 0)
  SDL_DestroyWindowSurface(window);  // a renderer cannot start on a window that has one
#endif
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "renderer cannot be created: %s\n", SDL_GetError());
    return false;
  }
  SDL_RenderSetLogicalSize(renderer, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  ctx = std::make_unique<SdlRenderContext>(renderer);
  return true;
}

bool App::Impl::windowFullscreen() const {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void App::Impl::saveGeometry() {
  geometryDirty = false;
  if (!window || !Prefs::isOpen()) return;
  Prefs& pr = Prefs::get();
  bool full = windowFullscreen();
  pr.setInt(kWinFull, full ? 1 : 0);
  if (full || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
  int x, y, w, h;
  if (!early_window::position(&x, &y)) SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  // A window that opened covering the screen has no windowed size yet (SDL can answer 0 x 0
  // as it leaves full screen): nothing below the smallest window is remembered.
  if (w < kMinWindowW || h < kMinWindowH) return;
  pr.setInt(kWinX, x);
  pr.setInt(kWinY, y);
  pr.setInt(kWinW, w);
  pr.setInt(kWinH, h);
}

SdlRenderContext& App::Impl::offscreen() {
  if (!offCtx) {
    // Not zeroed: every frame clears it first, and the pages are then first touched by the
    // first frame's drawing thread instead of here.
    const int w = static_cast<int>(kDesignWidth), h = static_cast<int>(kDesignHeight);
    offPixels.reset(new Uint32[static_cast<size_t>(w) * static_cast<size_t>(h)]);
    offSurface = SDL_CreateRGBSurfaceWithFormatFrom(offPixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    offRenderer = SDL_CreateSoftwareRenderer(offSurface);
    if (!offRenderer) throw Error(std::string("software renderer cannot start: ") + SDL_GetError());
    offCtx = std::make_unique<SdlRenderContext>(offRenderer);
  }
  return *offCtx;
}

App::Impl::~Impl() {
  offCtx.reset();
  ctx.reset();
  if (offRenderer) SDL_DestroyRenderer(offRenderer);
  if (offSurface) SDL_FreeSurface(offSurface);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  early_window::close();  // SDL lets go of a window it did not make; the game closes it
}

namespace {
// Leaving full screen: a window without a windowed size of its own (it opened covering the
// screen) takes the last remembered one, or the first run's, centred on its display.
void restoreWindowedSize(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w >= kMinWindowW && h >= kMinWindowH) return;
  StoredWindow stored = storedWindow();
  stored.fullscreen = false;
  stored.corner.reset();
  SDL_Rect usable{0, 0, 720, 1280};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable);
  const WindowPlace p = chooseWindowPlace(stored, usable, {usable});
  SDL_SetWindowSize(window, p.w, p.h);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}
}  // namespace

void App::setFullscreen(bool on) {
  if (!app_run::current) return;
  Impl& im = *app_run::current->impl_;
  if (im.window) {
    if (SDL_SetWindowFullscreen(im.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::warning(std::string("full screen cannot be ") + (on ? "entered" : "left") + ": " + SDL_GetError());
      return;
    }
    if (!on) restoreWindowedSize(im.window);
    im.saveGeometry();
  } else {
    // Headless: nothing to show, but the choice is kept for the next run with a window.
    im.headlessFullscreen = on;
    Prefs::get().setInt(kWinFull, on ? 1 : 0);
  }
}

bool App::fullscreen() {
  if (!app_run::current) return false;
  const Impl& im = *app_run::current->impl_;
  return im.window ? im.windowFullscreen() : im.headlessFullscreen;
}
SDL_Window* appWindow() { return app_run::current ? app_run::current->impl_->window : nullptr; }

SDL_Rect designViewport(int w, int h) {
  // The side that fills the target is the whole target; the other is cut down to the design's
  // shape and centred, the way SDL_RenderSetLogicalSize places it.
  if (static_cast<double>(w) / h > kDesignWidth / kDesignHeight) {
    int dw = static_cast<int>(std::floor(kDesignWidth * (static_cast<float>(h) / kDesignHeight)));
    return {(w - dw) / 2, 0, dw, h};
  }
  int dh = static_cast<int>(std::floor(kDesignHeight * (static_cast<float>(w) / kDesignWidth)));
  return {0, (h - dh) / 2, w, dh};
}

SDL_Renderer* appRenderer() {
  return app_run::current && app_run::current->impl_ ? app_run::current->impl_->renderer : nullptr;
}

}  // namespace eng
