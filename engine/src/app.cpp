#include "engine/app.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>

#include "app_internal.h"
#include "browser.h"
#include "driver_warmup.h"
#include "early_window.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/number.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/record.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "png_file.h"
#include "render_sdl.h"

namespace eng {

namespace {
App* g_app = nullptr;
int g_exitCode = 0;
bool g_quit = false;
std::vector<std::string> g_shots;
bool g_outputLost = false;  // a screenshot, the trace or the recording could not be written
// SIGINT / SIGTERM: the handler only notes the signal; the loop ends the run after the frame
// in progress, so the save is closed as on any quit and the exit code is 128 + the signal.
volatile std::sig_atomic_t g_signal = 0;
extern "C" void onStopSignal(int sig) { g_signal = sig; }
void installStopSignals() {
  g_signal = 0;
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}
void restoreStopSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGXFSZ, SIG_DFL);
}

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

// The window remembers its place and size in the store between runs.
constexpr const char* kWinX = "window.x";
constexpr const char* kWinY = "window.y";
constexpr const char* kWinW = "window.w";
constexpr const char* kWinH = "window.h";
constexpr const char* kWinFull = "window.fullscreen";
std::vector<std::function<void()>>& initHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}
std::vector<std::function<void()>>& firstFrameHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}
const Color kClear = Color::rgb255(18, 20, 32);

bool needValue(int& i, int argc, char** argv, std::string& out, std::string& err) {
  if (i + 1 >= argc) {
    err = std::string("option ") + argv[i] + " needs a value";
    return false;
  }
  out = argv[++i];
  return true;
}
bool toLong(const std::string& s, long& out) {
  auto n = parseNumber<long>(s);
  if (n) out = *n;
  return n.has_value();
}

StoredWindow storedWindow() {
  Prefs& pr = Prefs::get();
  StoredWindow s;
  if (pr.hasKey(kWinW) && pr.hasKey(kWinH)) s.size = SDL_Point{pr.getInt(kWinW), pr.getInt(kWinH)};
  if (pr.hasKey(kWinX) && pr.hasKey(kWinY)) s.corner = SDL_Point{pr.getInt(kWinX), pr.getInt(kWinY)};
  s.fullscreen = pr.getInt(kWinFull, 0) != 0;
  return s;
}
}  // namespace

WindowPlace chooseWindowPlace(const StoredWindow& stored, const SDL_Rect& usable,
                              const std::vector<SDL_Rect>& screens) {
  WindowPlace p;
  p.h = std::min(1280, static_cast<int>(usable.h * 0.92));
  p.w = p.h * 9 / 16;
  if (stored.size) {
    p.w = std::clamp(stored.size->x, 180, 8192);
    p.h = std::clamp(stored.size->y, 320, 8192);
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

namespace {
AppIdentity& identity() {
  static AppIdentity id;
  return id;
}
}  // namespace

void setAppIdentity(AppIdentity id) { identity() = std::move(id); }
const AppIdentity& appIdentity() { return identity(); }

std::string usageText() {
  return "usage: " + identity().name + " [options]\n" +
         "  --headless              run without a window or audio device (1/60 s per frame)\n"
         "  --frames N              exit 0 after N frames\n"
         "  --data-dir DIR          keep saved data in DIR\n"
         "  --streaming-assets DIR  files in DIR take precedence over the shipped StreamingAssets\n"
         "  --scene NAME            start in that scene\n"
         "  --screenshot FILE       write a PNG of frame --at-frame N (default: the last frame)\n"
         "  --at-frame N            the frame of --screenshot\n"
         "  --script FILE           run an automation script\n"
         "  --trace FILE            write JSON lines of what the game does\n"
         "  --seed N                seed the game's random source (headless default: a fixed seed)\n"
         "  --record FILE           write the run's input as a script that replays it (--script FILE)\n"
         "  --help                  this text\n" +
         identity().optionsHelp;
}

bool parseCommandLine(int argc, char** argv, AppOptions& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames" || a == "--at-frame") {
      if (!needValue(i, argc, argv, v, err)) return false;
      long n;
      if (!toLong(v, n) || n < 0) {
        err = "option " + a + " needs a whole number >= 0, not \"" + v + "\"";
        return false;
      }
      (a == "--frames" ? o.frames : o.atFrame) = n;
    } else if (a == "--data-dir") {
      if (!needValue(i, argc, argv, o.dataDir, err)) return false;
      if (o.dataDir.empty()) {
        err = "option --data-dir needs a folder, not an empty text";
        return false;
      }
    } else if (a == "--streaming-assets") {
      if (!needValue(i, argc, argv, o.streamingDir, err)) return false;
    } else if (a == "--scene") {
      if (!needValue(i, argc, argv, o.scene, err)) return false;
    } else if (a == "--screenshot") {
      if (!needValue(i, argc, argv, o.screenshot, err)) return false;
    } else if (a == "--script") {
      if (!needValue(i, argc, argv, o.script, err)) return false;
    } else if (a == "--trace") {
      if (!needValue(i, argc, argv, o.trace, err)) return false;
    } else if (a == "--record") {
      if (!needValue(i, argc, argv, o.record, err)) return false;
    } else if (a == "--seed") {
      if (!needValue(i, argc, argv, v, err)) return false;
      long n;
      if (!toLong(v, n) || n < 0) {
        err = "option " + a + " needs a whole number >= 0, not \"" + v + "\"";
        return false;
      }
      o.seed = n;
    } else if (usageText().find("\n  " + a + " ") != std::string::npos) {
      o.extra.push_back(a);  // a flag of the game's own, listed above
    } else if (a.rfind("--", 0) == 0) {
      err = "unknown option " + a;
      return false;
    } else {
      err = "unexpected argument \"" + a + "\"";
      return false;
    }
  }
  // Folders and files that must be there already.
  std::error_code ec;
  if (!o.streamingDir.empty() && !std::filesystem::is_directory(o.streamingDir, ec)) {
    err = "option --streaming-assets: \"" + o.streamingDir + "\" is not a folder";
    return false;
  }
  if (!o.script.empty() && !std::filesystem::is_regular_file(o.script, ec)) {
    err = "option --script: \"" + o.script + "\" is not a file";
    return false;
  }
  return true;
}

struct App::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  ///< made after the first frame is on screen
  std::unique_ptr<SdlRenderContext> ctx;
  // Offscreen software target: the headless frame and every screenshot.
  SDL_Surface* offSurface = nullptr;
  std::unique_ptr<Uint32[]> offPixels;  // offSurface's pixels
  SDL_Renderer* offRenderer = nullptr;
  std::unique_ptr<SdlRenderContext> offCtx;
  int logSub = 0;
  bool geometryDirty = false;
  bool headlessFullscreen = false;

  bool openWindow() {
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
    const char* title = identity().title.c_str();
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
    finishWindow();
    return true;
  }

  // The window the first frame went to, made by the game on X11, becomes SDL's. OpenGL comes
  // through GLX here: SDL makes EGL surfaces only for windows it made itself, while GLX renders
  // into any window whose visual the driver serves (the default visual is one everywhere we
  // know). Without OpenGL SDL still takes the window, for the software renderer.
  bool adoptWindow() {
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
    finishWindow();
    return true;
  }

  void finishWindow() {
    SDL_SetWindowMinimumSize(window, 180, 320);
    std::string icon = identity().icon.empty() ? "" : Resources::findResourceFile(identity().icon, {".png"});
    std::string why;
    if (SDL_Surface* s = icon.empty() ? nullptr : png::load(icon, why)) {
      SDL_SetWindowIcon(window, s);
      SDL_FreeSurface(s);
    }
  }

  // The first frame, drawn offscreen by the software renderer while the display came up, goes
  // straight into the window's own surface, scaled and centred as the renderer's logical size
  // would place it: on screen long before an accelerated renderer is ready. False when the
  // window has no surface to draw in.
  bool presentEarly() {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface && copyFirstFrame(surface) && SDL_UpdateWindowSurface(window) == 0;
  }

  // The offscreen frame scaled into `surface` where the renderer's logical size would put it,
  // the rest in the clear colour.
  bool copyFirstFrame(SDL_Surface* surface) {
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
    bool ok =
        SDL_SoftStretchLinear(from, nullptr, surface, &to) == 0 || SDL_BlitScaled(from, nullptr, surface, &to) == 0;
    SDL_FreeSurface(from);
    return ok;
  }

  bool makeRenderer() {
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
  bool windowFullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // Place and size are those of the window when it is not full screen.
  void saveGeometry() {
    geometryDirty = false;
    if (!window || !Prefs::isOpen()) return;
    Prefs& pr = Prefs::get();
    bool full = windowFullscreen();
    pr.setInt(kWinFull, full ? 1 : 0);
    if (full || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
    int x, y, w, h;
    if (!early_window::position(&x, &y)) SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    pr.setInt(kWinX, x);
    pr.setInt(kWinY, y);
    pr.setInt(kWinW, w);
    pr.setInt(kWinH, h);
  }

  SdlRenderContext& offscreen() {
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
  ~Impl() {
    offCtx.reset();
    ctx.reset();
    if (offRenderer) SDL_DestroyRenderer(offRenderer);
    if (offSurface) SDL_FreeSurface(offSurface);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    early_window::close();  // SDL lets go of a window it did not make; the game closes it
  }
};

App::App(AppOptions opts) : impl_(std::make_unique<Impl>()), opts_(std::move(opts)) {}
App::~App() {
  if (g_app == this) g_app = nullptr;
  if (impl_->logSub) Log::unsubscribe(impl_->logSub);
}

App* App::current() { return g_app; }
void App::quit(int code) {
  g_quit = true;
  g_exitCode = code;
}
void App::requestScreenshot(const std::string& file) { g_shots.push_back(file); }

void App::setFullscreen(bool on) {
  if (!g_app) return;
  Impl& im = *g_app->impl_;
  if (im.window) {
    if (SDL_SetWindowFullscreen(im.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::warning(std::string("full screen cannot be ") + (on ? "entered" : "left") + ": " + SDL_GetError());
      return;
    }
    im.saveGeometry();
  } else {
    // Headless: nothing to show, but the choice is kept for the next run with a window.
    im.headlessFullscreen = on;
    Prefs::get().setInt(kWinFull, on ? 1 : 0);
  }
}

bool App::fullscreen() {
  if (!g_app) return false;
  const Impl& im = *g_app->impl_;
  return im.window ? im.windowFullscreen() : im.headlessFullscreen;
}
void App::onInit(std::function<void()> fn) { initHooks().push_back(std::move(fn)); }
void App::onFirstFrame(std::function<void()> fn) { firstFrameHooks().push_back(std::move(fn)); }

bool App::saveScreenshot(const std::string& file) {
  if (!g_app) return false;
  auto& off = g_app->impl_->offscreen();
  off.beginFrame(kClear);
  drawWorld(off);
  SDL_RenderFlush(g_app->impl_->offRenderer);
  if (std::string why; !png::save(g_app->impl_->offSurface, file, why)) {
    Log::error("screenshot \"" + file + "\" cannot be written: " + why);
    g_outputLost = true;
    return false;
  }
  Log::info("screenshot written: " + file);
  return true;
}

void drawWorld(RenderContext& rc) {
  auto& sdl = static_cast<SdlRenderContext&>(rc);
  sdl.drawTree(&World::get().sceneRoot());
  sdl.drawTree(&World::get().persistentRoot());
  for (auto& fn : overlayDrawers()) guardCall("overlay draw", [&] { fn(rc); });
}

std::vector<std::function<void(RenderContext&)>>& overlayDrawers() {
  static std::vector<std::function<void(RenderContext&)>> v;
  return v;
}

SDL_Window* appWindow() { return g_app ? g_app->impl_->window : nullptr; }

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

namespace {
std::string keyName(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

Vec2 toWorld(float px, float py) { return {px - kDesignWidth / 2, kDesignHeight / 2 - py}; }
}  // namespace

namespace {
// One App::run, from start-up to shut-down. run() calls the steps in the order they appear
// here; a step that can fail returns the run's exit code (0: carry on).
class RunLoop {
 public:
  RunLoop(App& app, const AppOptions& o) : app_(app), o_(o) {}

  int startUp() {
    if (int code = openTrace()) return code;
    useFolders();
    if (int code = startBackends()) return code;
    startClock();
    installStopSignals();
    seedRandom();
    for (auto& fn : initHooks()) guardCall("init hook", fn);
    if (int code = loadScript()) return code;
    if (int code = startRecording()) return code;
    if (int code = loadFirstScene()) return code;
    prepareLoop();
    return 0;
  }

  // One frame of the loop; false when the run ends after it.
  bool frame() {
    if (ownWindow_ && sdlStep_ != SdlStep::Renderer) {
      if (int code = bringUpSdl()) return endRun(code);
    }
    float dt = frameDelta();
    if (im().window) pollEvents();
    runFrame(dt);
#if defined(__EMSCRIPTEN__)
    // In the browser the canvas is the window, and the renderer draws from the first frame on
    // (the canvas takes one kind of context only, so no frame goes to a window surface first).
    if (!o_.headless && !im().window) {
      earlyShown_ = true;
      if (int code = openWindow()) return endRun(code);
    }
#else
    if (!o_.headless && !im().window && !earlyShown_) {
      // The first frame is drawn offscreen on a thread of its own while the window comes up on
      // this one, which touches neither the scene nor the fonts meanwhile.
      im().offscreen();  // its memory is taken here, before a library loads beside
      std::exception_ptr failed;
      std::thread draw([this, &failed] {
        try {
          drawOffscreen();
        } catch (...) {
          failed = std::current_exception();
        }
      });
      const bool own = openOwnWindow();
      int code = own ? 0 : openWindow();
      draw.join();
      if (failed) std::rethrow_exception(failed);
      if (code) return endRun(code);
      if (own) {
        earlyShown_ = ownWindow_ = showOnOwnWindow();
        if (!ownWindow_) {
          early_window::close();
          if (int c = openWindow()) return endRun(c);
        }
      }
    }
#endif
    if (int code = present()) return endRun(code);
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      for (auto& fn : firstFrameHooks()) guardCall("first frame hook", fn);
    }
    long frame = Time::frameCount();
    saveDuePictures(frame);
    if (runIsOver(frame)) return false;
    pace();
    return true;
  }

  bool endRun(int code) {
    g_exitCode = code;
    return false;
  }

  void shutDown() {
    if (!o_.screenshot.empty() && !shotDone_) App::saveScreenshot(o_.screenshot);
    if (!Recorder::finish(Time::frameCount())) {
      std::fprintf(stderr, "record file \"%s\" could not be written whole\n", o_.record.c_str());
      g_outputLost = true;
    }
    if (im().window) im().saveGeometry();
    restoreStopSignals();
    World::get().reset();
    Script::reset();
    if (!Trace::close()) {
      std::fprintf(stderr, "trace file \"%s\" could not be written whole\n", o_.trace.c_str());
      g_outputLost = true;
    }
    Resources::clearCache();
    driver_warmup::finish();
    app_.impl_.reset();  // the window, renderers and surfaces close here
    app_.impl_ = std::make_unique<App::Impl>();
    Fonts::get().closeAll();  // no font outlives the library that opened it
    TTF_Quit();
    Audio::finishOpening(true);  // a device still opening is open before SDL goes
    SDL_Quit();
  }

 private:
  App::Impl& im() { return *app_.impl_; }

  // ---- start-up

  int openTrace() {
    if (o_.trace.empty()) return 0;
    Trace::open(o_.trace);
    if (!Trace::enabled()) {
      std::fprintf(stderr, "trace file \"%s\" cannot be written\n", o_.trace.c_str());
      return 2;
    }
    im().logSub = Log::subscribe([](LogLevel lv, const std::string& t) {
      Trace::write("log", {{"level", logLevelName(lv)}, {"text", t}});
    });
    return 0;
  }

  void useFolders() {
    if (!o_.dataDir.empty()) setDataDir(o_.dataDir);
    if (!o_.streamingDir.empty()) {
      auto dirs = Resources::streamingDirs();
      dirs.insert(dirs.begin(), o_.streamingDir);
      Resources::setStreamingDirs(dirs);
    }
  }

  // SDL (with a window unless headless), the store and fonts.
  int startBackends() {
    // The run handles its own stop signals; SDL's would turn them into quit events that a
    // headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    preferNoBusLaunch();
    // A file size limit (ulimit -f) reached by the save fails that write, as a full disk does,
    // and the store goes on in memory; the signal would end the run instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // One game at a time on a save: a second one on the same data folder is told and ends.
    if (std::string held; !holdDataDir(dataDir(), held)) {
      std::fprintf(stderr, "%s\n", held.c_str());
      if (!o_.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, identity().title.c_str(), held.c_str(), nullptr);
      return 1;
    }
    Prefs::get();  // open (or repair) the store before any game code runs; the window reads it
    if (o_.headless) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
        return 1;
      }
    } else if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
      return 1;
    }
    TTF_Init();
    // With a window, the font and the pictures are looked for and decoded on worker threads.
    // A headless run starts none: the solver forks it, and a forked process has only the
    // thread that forked.
    Resources::setDecodeBeside(!o_.headless && !browser::kInBrowser);
    if (!o_.headless) {
      Fonts::get().findBeside();  // ready by the first text drawn
      SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    }
    return 0;
  }

  // On X11 the first frame goes to a plain window of the game's own, made on the default
  // visual before SDL's display starts; SDL takes the window over in the frames that follow
  // (bringUpSdl, early_window.h). False where that cannot be: SDL's window is made instead.
  bool openOwnWindow() {
    if (const char* sdl = std::getenv("BV_SDL_WINDOW"); sdl && *sdl && std::strcmp(sdl, "0") != 0) return false;
    early_window::Screen screen;
    if (!early_window::connect(&screen)) return false;
    const WindowPlace place = chooseWindowPlace(storedWindow(), screen.usable, {screen.whole});
    early_window::Place p;
    p.w = place.fullscreen ? screen.whole.w : place.w;
    p.h = place.fullscreen ? screen.whole.h : place.h;
    p.x = place.corner ? place.corner->x : screen.usable.x + (screen.usable.w - p.w) / 2;
    p.y = place.corner ? place.corner->y : screen.usable.y + (screen.usable.h - p.h) / 2;
    if (place.fullscreen) p.x = p.y = 0;
    p.fullscreen = ownFullscreen_ = place.fullscreen;
    return early_window::open(identity().title, identity().name, p);
  }

  bool showOnOwnWindow() {
    SDL_Surface* canvas = early_window::canvas();
    return canvas && im().copyFirstFrame(canvas) && early_window::put();
  }

  // Once the first frame is on screen SDL comes up in steps, one a frame, and until the last
  // the frame is drawn by the software renderer into the game's window as the first was, so the
  // logo keeps moving: SDL's display (the graphics driver loading beside it), SDL taking the
  // window, then the renderer, which draws that frame. Should SDL refuse the window, it makes
  // one of its own and the game's closes.
  int bringUpSdl() {
    windowJustOpened_ = true;  // each step's time is start-up time the first scene's clocks count
    switch (sdlStep_) {
      case SdlStep::None:
        driver_warmup::start();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
          std::fprintf(stderr, "SDL cannot open a window: %s (use --headless without a display)\n", SDL_GetError());
          return 1;
        }
        sdlStep_ = SdlStep::Display;
        return 0;
      case SdlStep::Display:
        sdlStep_ = SdlStep::Window;
        if (!im().adoptWindow()) {
          Log::warning(std::string("SDL cannot take the first frame's window: ") + SDL_GetError());
          SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
          if (!im().openWindow()) return 1;
          early_window::close();
        } else if (ownFullscreen_) {
          // The window opened covering the screen; SDL is told so that it can leave full screen.
          SDL_SetWindowFullscreen(im().window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        SDL_StartTextInput();
        return 0;
      case SdlStep::Window:
        sdlStep_ = SdlStep::Renderer;  // made by this frame's present
        return 0;
      case SdlStep::Renderer:
        return 0;
    }
    return 0;
  }

  // The window opens once the first frame has run: the first scene is built and started (its
  // clocks and tweens running) while the display and the window come up.
  int openWindow() {
    // The graphics driver loads beside the display's start. Not earlier: a library loading
    // holds up every other thread's memory mapping, and the first scene's build and first frame
    // map plenty; SDL's start waits on the X server more than it maps.
    driver_warmup::start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "SDL cannot open a window: %s (use --headless without a display)\n", SDL_GetError());
      return 1;
    }
    if (!im().openWindow()) return 1;
    SDL_StartTextInput();
    windowJustOpened_ = true;
    return 0;
  }

  void startClock() {
    Time::reset();
    Time::setTargetFrameRate(60);
  }

  // One random sequence per run: the command line's seed, else a fixed one headless (runs
  // repeat) and the clock's in the window (games differ).
  void seedRandom() {
    Rng::seed(o_.seed >= 0 ? static_cast<std::uint64_t>(o_.seed) : o_.headless ? Rng::kHeadlessSeed : Rng::clockSeed());
  }

  int loadScript() {
    if (o_.script.empty()) return 0;
    try {
      Script::load(o_.script);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      Log::error(e.what());
      return 2;
    }
    // A recorded game carries its seed; the command line's --seed still wins.
    if (o_.seed < 0 && Script::seed()) Rng::seed(*Script::seed());
    return 0;
  }

  // The seed the run settled on goes to the trace and heads the recording.
  int startRecording() {
    Trace::write("seed", {{"seed", Rng::currentSeed()}});
    if (!o_.record.empty() && !Recorder::start(o_.record, Rng::currentSeed())) {
      std::fprintf(stderr, "record file \"%s\" cannot be written\n", o_.record.c_str());
      return 2;
    }
    return 0;
  }

  int loadFirstScene() {
    World& w = World::get();
    w.onSceneLoaded([](const std::string& name) { Trace::write("scene", {{"name", name}}); });
    try {
      w.startUp(o_.scene);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
    return 0;
  }

  void prepareLoop() {
    last_ = std::chrono::steady_clock::now();
    resetFrameClock();
    shotDone_ = false;
    // Headless with a screenshot and nothing else to run: the first frame is the picture.
    shotFrame_ = o_.atFrame;
    if (o_.headless && !o_.screenshot.empty() && shotFrame_ < 0 && o_.frames < 0 && o_.script.empty()) shotFrame_ = 1;
  }

  // ---- one frame

  float frameDelta() {
    if (o_.headless) return 1.0f / 60.0f;
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // A stall (window drag, debugger) must not explode physics; the window's opening is no
    // stall but start-up time that the first scene's clocks count.
    if (dt > 0.1f) dt = windowJustOpened_ ? std::min(dt, 0.5f) : 0.1f;
    windowJustOpened_ = false;
    // A recorded game and a replay (a script with a seed) step 1/60 s a frame, as headless.
    if (!o_.record.empty() || Script::seed()) dt = 1.0f / 60.0f;
    return dt;
  }

  // The window's events become pointer, key and text input.
  void pollEvents() {
    if (early_window::closeRequested()) App::quit(0);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          App::quit(0);
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.button == SDL_BUTTON_LEFT)
            Input::injectPointer(PointerEvent::Down, toWorld(ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT)
            Input::injectPointer(PointerEvent::Up, toWorld(ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEMOTION:
          Input::injectPointer(PointerEvent::Move, toWorld(ev.motion.x, ev.motion.y));
          break;
        case SDL_KEYDOWN: {
          if (ev.key.repeat) break;
          SDL_Keycode k = ev.key.keysym.sym;
          bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT);
          if (k == SDLK_F11 || altEnter) {
            App::setFullscreen(!App::fullscreen());
            break;
          }
          Input::injectKey(keyName(k));
          break;
        }
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            im().geometryDirty = true;
          break;
        case SDL_TEXTINPUT:
          Input::injectText(ev.text.text);
          break;
        default:
          break;
      }
      for (auto& fn : sdlEventHooks()) fn(&ev);
    }
  }

  void drawOffscreen() {
    SdlRenderContext& off = im().offscreen();
    off.beginFrame(kClear);
    drawWorld(off);
    SDL_RenderFlush(im().offRenderer);
  }

  // Window only: the frame on screen. The first one goes straight into the window's surface;
  // the renderer is made for the second.
  int present() {
    // SDL is still coming up: the frame goes to the game's own window as the first did.
    if ((sdlStep_ == SdlStep::Display || sdlStep_ == SdlStep::Window) && early_window::isOpen()) {
      drawOffscreen();
      showOnOwnWindow();
      return 0;
    }
    if (!im().window) return 0;
    if (!im().renderer) {
      if (!earlyShown_) {
        earlyShown_ = true;
        if (im().presentEarly()) return 0;
      }
      bool made = im().makeRenderer();
      driver_warmup::finish();     // SDL's display has the driver now
      early_window::dropCanvas();  // SDL draws every frame from now on
      if (!made) return 1;
    }
    im().ctx->beginFrame(kClear);
    drawWorld(*im().ctx);
    for (auto& fn : presentHooks()) guardCall("present hook", [&] { fn(); });
    SDL_RenderPresent(im().renderer);
    im().ctx->uploadPending();  // in the frame's spare time, before its slot is waited for
    return 0;
  }

  // The window's place now and then, the --screenshot frame and requested pictures.
  void saveDuePictures(long frame) {
    if (im().geometryDirty && frame % 30 == 0) im().saveGeometry();
    if (!o_.screenshot.empty() && shotFrame_ >= 0 && frame == shotFrame_) {
      App::saveScreenshot(o_.screenshot);
      shotDone_ = true;
    }
    for (auto& f : g_shots) App::saveScreenshot(f);
    g_shots.clear();
  }

  bool runIsOver(long frame) {
    if (o_.frames >= 0 && frame >= o_.frames) return true;
    // Headless with a screenshot frame and nothing else to do: the picture was the point.
    if (o_.headless && shotDone_ && o_.frames < 0 && o_.script.empty()) return true;
    if (o_.headless && !o_.script.empty() && !Script::active()) return true;
    if (g_signal) {
      Log::info(std::string("stopped by ") + (g_signal == SIGINT ? "SIGINT" : "SIGTERM"));
      g_exitCode = 128 + g_signal;
      return true;
    }
    return false;
  }

  // Window only: wait for the frame's slot.
  void pace() {
    if (o_.headless || browser::kInBrowser) return;  // the browser calls each frame in its own time
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    std::this_thread::sleep_until(last_ + std::chrono::duration<double>(1.0 / fps));
  }

  App& app_;
  const AppOptions& o_;
  std::chrono::steady_clock::time_point last_;
  bool firstFrameShown_ = false;
  bool earlyShown_ = false;     // the first frame is on screen, drawn without SDL's renderer
  bool ownWindow_ = false;      // the first frame went to the game's own X window
  bool ownFullscreen_ = false;  // which opened covering the screen
  // How far SDL has come up after a first frame shown in the game's own window.
  enum class SdlStep { None, Display, Window, Renderer };
  SdlStep sdlStep_ = SdlStep::None;
  bool windowJustOpened_ = false;  // the window opened since the last frame began
  bool shotDone_ = false;
  long shotFrame_ = -1;
};
}  // namespace

int App::run() {
  g_app = this;
  g_quit = false;
  g_exitCode = 0;
  g_outputLost = false;
#if defined(__EMSCRIPTEN__)
  // The browser calls the frame step (browser.cpp); the run ends when the page goes.
  auto loop = std::make_shared<RunLoop>(*this, opts_);
  if (int code = loop->startUp()) return code;
  browser::runLoop([loop] { return !g_quit && loop->frame(); },
                   [loop] {
                     loop->shutDown();
                     g_app = nullptr;
                   });
  return 0;
#else
  RunLoop loop(*this, opts_);
  if (int code = loop.startUp()) return code;
  while (!g_quit && loop.frame()) {
  }
  loop.shutDown();
  g_app = nullptr;
  // An output the run was asked for and did not write fails the run.
  if (g_outputLost && g_exitCode == 0) g_exitCode = 2;
  return g_exitCode;
#endif
}

namespace {
double g_fixedAcc = 0;
}

void resetFrameClock() { g_fixedAcc = 0; }

void runFrame(float dt) {
  Time::advance(dt);
  Script::tick();
  Input::beginFrame();
  deliverMessages();  // results of the host arrive between frames
  World& w = World::get();
  w.beginFrame();
  g_fixedAcc += Time::deltaTime();
  float fdt = Time::fixedDeltaTime();
  int steps = 0;
  while (g_fixedAcc + 1e-6 >= fdt && steps < 8) {
    w.fixedStep(fdt);
    g_fixedAcc -= fdt;
    ++steps;
  }
  if (steps == 8 && g_fixedAcc > fdt) g_fixedAcc = 0;  // too far behind: drop the backlog
  w.update();
  w.lateUpdate();
  w.gui();
  w.endFrame();
}

std::vector<std::function<void(const SDL_Event*)>>& sdlEventHooks() {
  static std::vector<std::function<void(const SDL_Event*)>> v;
  return v;
}

std::vector<std::function<void()>>& presentHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}

SDL_Renderer* appRenderer() { return g_app && g_app->impl_ ? g_app->impl_->renderer : nullptr; }

namespace {
const bool kProcessState =
    ProcessState::add({"frame clock", ResetStage::Engine, Lifetime::Process, [] { resetFrameClock(); }});
}  // namespace

}  // namespace eng
