#include "engine/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app_internal.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/record.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "render_sdl.h"

namespace eng {

namespace {
App* g_app = nullptr;
int g_exitCode = 0;
bool g_quit = false;
std::vector<std::string> g_shots;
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
  try {
    size_t used = 0;
    out = std::stol(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
}  // namespace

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
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderContext> ctx;
  // Offscreen software target: the headless frame and every screenshot.
  SDL_Surface* offSurface = nullptr;
  SDL_Renderer* offRenderer = nullptr;
  std::unique_ptr<SdlRenderContext> offCtx;
  int logSub = 0;
  bool geometryDirty = false;
  bool headlessFullscreen = false;

  // A window sized to the screen on the first run; later runs take the remembered place, size
  // and full-screen state, as long as the remembered place is still on a display.
  bool openWindow() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Prefs& pr = Prefs::get();
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::min(1280, static_cast<int>(usable.h * 0.92));
    int w = h * 9 / 16;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (pr.hasKey(kWinW) && pr.hasKey(kWinH)) {
      w = std::clamp(pr.getInt(kWinW), 180, 8192);
      h = std::clamp(pr.getInt(kWinH), 320, 8192);
    }
    if (pr.hasKey(kWinX) && pr.hasKey(kWinY)) {
      SDL_Point corner{pr.getInt(kWinX), pr.getInt(kWinY)};
      for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(d, &b) == 0 && SDL_PointInRect(&corner, &b)) {
          x = corner.x;
          y = corner.y;
          break;
        }
      }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (pr.getInt(kWinFull, 0) != 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(identity().title.c_str(), x, y, w, h, flags);
    if (!window) {
      std::fprintf(stderr, "window cannot be created: %s\n", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    std::string icon = identity().icon.empty() ? "" : Resources::findResourceFile(identity().icon, {".png"});
    if (SDL_Surface* s = icon.empty() ? nullptr : IMG_Load(icon.c_str())) {
      SDL_SetWindowIcon(window, s);
      SDL_FreeSurface(s);
    }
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
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    pr.setInt(kWinX, x);
    pr.setInt(kWinY, y);
    pr.setInt(kWinW, w);
    pr.setInt(kWinH, h);
  }

  SdlRenderContext& offscreen() {
    if (!offCtx) {
      offSurface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight),
                                                  32, SDL_PIXELFORMAT_ARGB8888);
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

bool App::saveScreenshot(const std::string& file) {
  if (!g_app) return false;
  auto& off = g_app->impl_->offscreen();
  off.beginFrame(kClear);
  drawWorld(off);
  SDL_RenderFlush(g_app->impl_->offRenderer);
  if (IMG_SavePNG(g_app->impl_->offSurface, file.c_str()) != 0) {
    Log::error("screenshot \"" + file + "\" cannot be written: " + IMG_GetError());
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

namespace {
std::string keyName(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

Vec2 toWorld(float px, float py) { return {px - kDesignWidth / 2, kDesignHeight / 2 - py}; }
}  // namespace

int App::run() {
  g_app = this;
  g_quit = false;
  g_exitCode = 0;
  if (!opts_.trace.empty()) {
    Trace::open(opts_.trace);
    if (!Trace::enabled()) {
      std::fprintf(stderr, "trace file \"%s\" cannot be written\n", opts_.trace.c_str());
      return 2;
    }
    impl_->logSub = Log::subscribe([](LogLevel lv, const std::string& t) {
      Trace::write("log", {{"level", logLevelName(lv)}, {"text", t}});
    });
  }
  if (!opts_.dataDir.empty()) setDataDir(opts_.dataDir);
  if (!opts_.streamingDir.empty()) {
    auto dirs = Resources::streamingDirs();
    dirs.insert(dirs.begin(), opts_.streamingDir);
    Resources::setStreamingDirs(dirs);
  }
  // The run handles its own stop signals (below); SDL's would turn them into quit events that
  // a headless run never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Prefs::get();  // open (or repair) the store before any game code runs; the window reads it
  if (opts_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
      return 1;
    }
  } else {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      std::fprintf(stderr, "SDL cannot open a window: %s (use --headless without a display)\n", SDL_GetError());
      return 1;
    }
    if (!impl_->openWindow()) return 1;
    SDL_StartTextInput();
  }
  TTF_Init();
  Time::reset();
  Time::setTargetFrameRate(60);
  installStopSignals();
  // One random sequence per run: the command line's seed, else a fixed one headless (runs
  // repeat) and the clock's in the window (games differ).
  Rng::seed(opts_.seed >= 0  ? static_cast<std::uint64_t>(opts_.seed)
            : opts_.headless ? Rng::kHeadlessSeed
                             : Rng::clockSeed());

  for (auto& fn : initHooks()) guardCall("init hook", fn);

  if (!opts_.script.empty()) {
    try {
      Script::load(opts_.script);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      Log::error(e.what());
      return 2;
    }
    // A recorded game carries its seed; the command line's --seed still wins.
    if (opts_.seed < 0 && Script::seed()) Rng::seed(*Script::seed());
  }
  Trace::write("seed", {{"seed", Rng::currentSeed()}});
  if (!opts_.record.empty() && !Recorder::start(opts_.record, Rng::currentSeed())) {
    std::fprintf(stderr, "record file \"%s\" cannot be written\n", opts_.record.c_str());
    return 2;
  }
  World& w = World::get();
  w.onSceneLoaded([](const std::string& name) { Trace::write("scene", {{"name", name}}); });
  try {
    w.startUp(opts_.scene);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }

  auto last = std::chrono::steady_clock::now();
  resetFrameClock();
  bool shotDone = false;
  // Headless with a screenshot and nothing else to run: the first frame is the picture.
  long shotFrame = opts_.atFrame;
  if (opts_.headless && !opts_.screenshot.empty() && shotFrame < 0 && opts_.frames < 0 && opts_.script.empty())
    shotFrame = 1;
  while (!g_quit) {
    // ---- time
    float dt;
    if (opts_.headless) {
      dt = 1.0f / 60.0f;
    } else {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (dt > 0.1f) dt = 0.1f;  // a stall (window drag, debugger) must not explode physics
      // A recorded game and a replay (a script with a seed) step 1/60 s a frame, as headless.
      if (!opts_.record.empty() || Script::seed()) dt = 1.0f / 60.0f;
    }
    // ---- input
    if (!opts_.headless) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
          case SDL_QUIT:
            quit(0);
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
              setFullscreen(!fullscreen());
              break;
            }
            Input::injectKey(keyName(k));
            break;
          }
          case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
              impl_->geometryDirty = true;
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
    runFrame(dt);

    // ---- drawing
    if (impl_->ctx) {
      impl_->ctx->beginFrame(kClear);
      drawWorld(*impl_->ctx);
      for (auto& fn : presentHooks()) guardCall("present hook", [&] { fn(); });
      SDL_RenderPresent(impl_->renderer);
    }
    long frame = Time::frameCount();
    if (impl_->geometryDirty && frame % 30 == 0) impl_->saveGeometry();
    if (!opts_.screenshot.empty() && shotFrame >= 0 && frame == shotFrame) {
      saveScreenshot(opts_.screenshot);
      shotDone = true;
    }
    for (auto& f : g_shots) saveScreenshot(f);
    g_shots.clear();

    if (opts_.frames >= 0 && frame >= opts_.frames) break;
    // Headless with a screenshot frame and nothing else to do: the picture was the point.
    if (opts_.headless && shotDone && opts_.frames < 0 && opts_.script.empty()) break;
    if (opts_.headless && !opts_.script.empty() && !Script::active()) break;
    if (g_signal) {
      Log::info(std::string("stopped by ") + (g_signal == SIGINT ? "SIGINT" : "SIGTERM"));
      g_exitCode = 128 + g_signal;
      break;
    }

    // ---- pacing (window only)
    if (!opts_.headless) {
      int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
      auto target = last + std::chrono::duration<double>(1.0 / fps);
      std::this_thread::sleep_until(target);
    }
  }
  if (!opts_.screenshot.empty() && !shotDone) saveScreenshot(opts_.screenshot);
  Recorder::finish(Time::frameCount());
  if (impl_->window) impl_->saveGeometry();
  restoreStopSignals();
  w.reset();
  Script::reset();
  Trace::close();
  Resources::clearCache();
  impl_.reset();
  impl_ = std::make_unique<Impl>();
  TTF_Quit();
  SDL_Quit();
  g_app = nullptr;
  return g_exitCode;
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

}  // namespace eng
