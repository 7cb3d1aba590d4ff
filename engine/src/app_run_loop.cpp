// One run of the App, from start-up to shut-down: the backends and the first scene, then one
// frame after another (input, the frame, the window's bring-up steps, presenting, pacing),
// then the shut-down. run() drives the frames itself; a host with its own frame clock (a
// browser) calls start(), step() every frame, and finish().
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

#include "app_parts.h"
#include "browser.h"
#include "driver_warmup.h"
#include "early_window.h"
#include "engine/audio.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/record.h"
#include "engine/resources.h"
#include "engine/script.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/world.h"

namespace eng {

namespace {
std::string keyName(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

Vec2 toWorld(float px, float py) { return {px - kDesignWidth / 2, kDesignHeight / 2 - py}; }
}  // namespace

// The steps of one run, in the order they are called; a step that can fail returns the run's
// exit code (0: carry on).
class App::RunLoop {
 public:
  RunLoop(App& app, const AppOptions& o) : app_(app), o_(o) {}

  int startUp() {
    if (int code = openTrace()) return code;
    if (int code = openFrameTimes()) return code;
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
    // A replay watched fast runs several frames for each one drawn.
    if (!o_.headless && !browser::kInBrowser)
      for (int i = 1; i < Time::framesPerDraw() && !app_run::quitRequested; ++i) runFrame(dt);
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
    noteFrameTime();
    if (runIsOver(frame)) return false;
    pace();
    return true;
  }

  bool endRun(int code) {
    app_run::exitCode = code;
    return false;
  }

  void shutDown() {
    if (!o_.screenshot.empty() && !shotDone_) App::saveScreenshot(o_.screenshot);
    if (!Recorder::finish(Time::frameCount())) {
      std::fprintf(stderr, "record file \"%s\" could not be written whole\n", o_.record.c_str());
      app_run::outputLost = true;
    }
    if (im().window) im().saveGeometry();
    restoreStopSignals();
    World::get().reset();
    Script::reset();
    if (!Trace::close()) {
      std::fprintf(stderr, "trace file \"%s\" could not be written whole\n", o_.trace.c_str());
      app_run::outputLost = true;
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

  int openFrameTimes() {
    if (o_.frameTimes.empty()) return 0;
    frameTimes_.reset(std::fopen(o_.frameTimes.c_str(), "w"));
    if (!frameTimes_) {
      std::fprintf(stderr, "frame times file \"%s\" cannot be written\n", o_.frameTimes.c_str());
      return 2;
    }
    return 0;
  }

  // The frame's work: from its start (the clock read for its time step) to now, its picture
  // handed over; the wait for the next frame's turn comes after. Headless frames have no
  // start of their own on the clock, so their work is timed from the end of the last one.
  void noteFrameTime() {
    if (!frameTimes_) return;
    const auto now = std::chrono::steady_clock::now();
    const auto from = o_.headless ? lastNoted_ : last_;
    lastNoted_ = now;
    if (from.time_since_epoch().count() == 0) return;
    std::fprintf(frameTimes_.get(), "%.3f\n", std::chrono::duration<double, std::milli>(now - from).count());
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
      if (!o_.headless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, appIdentity().title.c_str(), held.c_str(), nullptr);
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
    return early_window::open(shownWindowTitle(), appIdentity().name, p);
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
    Time::setRealClock(!o_.headless && o_.record.empty() && !Script::seed());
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
    // A recorded game and a replay (a script with a seed) step 1/60 s a frame, as headless,
    // and so does whatever the game keeps frame by frame (Time::setFixedStep).
    if (!o_.record.empty() || Script::seed() || Time::fixedStep()) dt = 1.0f / 60.0f;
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
        case SDL_MOUSEWHEEL: {
          // Each notch of the wheel is a key of its own, so scripts and recordings carry it.
          const int y = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
          for (int i = 0; i < std::abs(y) && i < 10; ++i) Input::injectKey(y > 0 ? "wheel up" : "wheel down");
          break;
        }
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
    saveRequestedScreenshots();
  }

  bool runIsOver(long frame) {
    if (o_.frames >= 0 && frame >= o_.frames) return true;
    // Headless with a screenshot frame and nothing else to do: the picture was the point.
    if (o_.headless && shotDone_ && o_.frames < 0 && o_.script.empty()) return true;
    if (o_.headless && !o_.script.empty() && !Script::active()) return true;
    if (int sig = stopSignal()) {
      Log::info(std::string("stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
      app_run::exitCode = 128 + sig;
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
  std::chrono::steady_clock::time_point lastNoted_{};
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> frameTimes_;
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

App::App(AppOptions opts) : impl_(std::make_unique<Impl>()), opts_(std::move(opts)) {}
App::~App() {
  if (app_run::current == this) app_run::current = nullptr;
  if (impl_->logSub) Log::unsubscribe(impl_->logSub);
}

int App::start() {
  app_run::current = this;
  app_run::quitRequested = false;
  app_run::exitCode = 0;
  app_run::outputLost = false;
  loop_ = std::make_unique<RunLoop>(*this, opts_);
  if (int code = loop_->startUp()) {
    loop_.reset();
    app_run::current = nullptr;
    return code;
  }
  return 0;
}

bool App::step() { return loop_ && !app_run::quitRequested && loop_->frame(); }

int App::finish() {
  if (loop_) loop_->shutDown();
  loop_.reset();
  app_run::current = nullptr;
  // An output the run was asked for and did not write fails the run.
  if (app_run::outputLost && app_run::exitCode == 0) app_run::exitCode = 2;
  return app_run::exitCode;
}

int App::run() {
  if (int code = start()) return code;
#if defined(__EMSCRIPTEN__)
  // The browser calls the frame step (browser.cpp); the run ends when the page goes.
  browser::runLoop([this] { return step(); }, [this] { finish(); });
  return 0;
#else
  while (step()) {
  }
  return finish();
#endif
}

}  // namespace eng
