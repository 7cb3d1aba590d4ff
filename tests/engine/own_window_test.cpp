// The first frame in the game's own X window and SDL taking that window over. Needs an X
// display (xvfb-run -a); every case is skipped without one.
#if BV_HAVE_X11
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_internal.h"
#include "early_window.h"
#include "engine/app.h"
#include "engine/image.h"
#include "engine/prefs.h"
#include "engine/script.h"
#include "engine/world.h"
#include "support/engine_fixture.h"

// Last: Xlib's macros (None, Bool, Status, Time) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

// The App's window, found by id (there is at most one).
SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// On an X display the first frame goes to the game's own window, SDL takes that same window
// for the second frame, the window manager's close request ends the run as SDL's quit does,
// and the window's place is remembered. Needs a display (xvfb-run); skipped without one.
class OwnWindowTest : public EngineTest {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL drivers leak a few hundred bytes a window and are unloaded before the leak
    // check, so no suppression can name them: the windows are tested in the plain build.
    GTEST_SKIP() << "the window tests run in the build without sanitizers";
#endif
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
      GTEST_SKIP() << "needs an X display: run under xvfb-run -a";
    }
    probe = XOpenDisplay(nullptr);
    if (!probe) {
      GTEST_SKIP() << "the X display cannot be opened";
    }
    // The pixels are read back from the screen: a window test in another process on the same
    // display would cover them, so window tests take the display one at a time.
    std::string lockName = "bv-display-lock";
    for (const char* c = d; *c; ++c) lockName += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
    displayLock = ::open((fs::temp_directory_path() / lockName).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (displayLock >= 0) ::flock(displayLock, LOCK_EX);
    EngineTest::SetUp();
    Prefs::close();  // the store opens in this test's folder, not an earlier test's
    tmp = fs::temp_directory_path() / ("bv-own-window-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (!probe) return;
    XCloseDisplay(probe);
    if (displayLock >= 0) ::close(displayLock);  // closing the file releases the lock
    unsetenv("SDL_AUDIODRIVER");
    Prefs::close();
    fs::remove_all(tmp);
    EngineTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string f = (tmp / name).string();
    std::ofstream(f) << text;
    return f;
  }
  int runWindow(const std::string& script) {
    World::get().registerScene("Shot2", [](Node& root) {
      Node* img = root.createChild("Red");
      img->setSize({200, 100});
      img->setLocalPosition(-200, 300);
      img->addComponent<Image>()->setColor(Color(1, 0, 0, 1));
    });
    AppOptions o;
    o.dataDir = (tmp / "data").string();
    o.scene = "Shot2";
    o.script = write("w.txt", script);
    App app(o);
    return app.run();
  }
  // Design pixel (x, y) of the window, read back from the X server.
  static std::array<int, 3> designPixel(Display* d, unsigned long win, float x, float y) {
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    SDL_Rect v = designViewport(a.width, a.height);
    int px = v.x + static_cast<int>(x * v.w / 720.f), py = v.y + static_cast<int>(y * v.h / 1280.f);
    XImage* im = XGetImage(d, win, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!im) return {-1, -1, -1};
    unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }
  Display* probe = nullptr;
  int displayLock = -1;
  fs::path tmp;
};

TEST_F(OwnWindowTest, FirstFrameInTheGamesWindowThenSdlRendersIntoTheSameOne) {
  struct Look {
    unsigned long own = 0, sdl = 0;
    bool renderer = false;
    std::array<int, 3> red{}, clear{};
  };
  static std::vector<Look> looks;
  static Display* probeDisplay = nullptr;
  looks.clear();
  probeDisplay = probe;
  Script::addCommand("lookwindow", {0, 0, nullptr,
                                    [](auto&) {
                                      Look l;
                                      l.own = early_window::id();
                                      if (SDL_Window* w = theWindow()) {
                                        l.renderer = SDL_GetRenderer(w) != nullptr;
                                        SDL_SysWMinfo info;
                                        SDL_VERSION(&info.version);
                                        if (SDL_GetWindowWMInfo(w, &info)) l.sdl = info.info.x11.window;
                                      }
                                      if (l.own) {
                                        l.red = designPixel(probeDisplay, l.own, 160, 340);
                                        l.clear = designPixel(probeDisplay, l.own, 560, 340);
                                      }
                                      looks.push_back(l);
                                      return ScriptStep{};
                                    },
                                    "lookwindow"});
  // A click, as the X server would deliver it: it reaches SDL only if SDL's connection asked
  // for the window's input. (The names of these test commands are the test's own: the
  // registry outlives the test, and the engine has a "click" of its own.)
  static int clicks = 0;
  clicks = 0;
  sdlEventHooks().push_back([](const SDL_Event* ev) {
    if (ev->type == SDL_MOUSEBUTTONDOWN) ++clicks;
  });
  Script::addCommand("xclick", {0, 0, nullptr,
                                [](auto&) {
                                  XEvent ev{};
                                  ev.xbutton.type = ButtonPress;
                                  ev.xbutton.window = early_window::id();
                                  ev.xbutton.button = Button1;
                                  ev.xbutton.x = ev.xbutton.y = 10;
                                  ev.xbutton.same_screen = True;
                                  XSendEvent(probeDisplay, ev.xbutton.window, False, ButtonPressMask, &ev);
                                  XSync(probeDisplay, False);
                                  return ScriptStep{};
                                },
                                "xclick"});
  ASSERT_EQ(runWindow("frames 1\nlookwindow\nframes 3\nlookwindow\nxclick\nframes 3\nquit 0\n"), 0);
  sdlEventHooks().pop_back();
  EXPECT_EQ(clicks, 1) << "input goes to SDL";
  ASSERT_EQ(looks.size(), 2u);
  const std::array<int, 3> red{255, 0, 0}, clear{18, 20, 32};
  // Looked at as the second frame begins: SDL's display is up, the window not yet SDL's.
  EXPECT_NE(looks[0].own, 0u) << "the first frame has a window of the game's own";
  EXPECT_EQ(looks[0].sdl, 0u);
  EXPECT_EQ(looks[0].red, red) << "the first frame";
  EXPECT_EQ(looks[0].clear, clear);
  // Three frames on: SDL took the window and renders into it.
  EXPECT_TRUE(looks[1].renderer);
  EXPECT_EQ(looks[1].sdl, looks[0].own) << "SDL renders into the same window";
  EXPECT_EQ(looks[1].red, red);
  EXPECT_EQ(looks[1].clear, clear);
  EXPECT_EQ(early_window::id(), 0u) << "the window is closed with the run";
}

TEST_F(OwnWindowTest, CloseBoxEndsTheRunAndPlaceAndFullScreenAreRemembered) {
  static Display* probeDisplay = nullptr;
  probeDisplay = probe;
  Script::addCommand("movewindow", {0, 0, nullptr,
                                    [](auto&) {
                                      SDL_Window* w = theWindow();
                                      EXPECT_NE(w, nullptr);
                                      if (w) SDL_SetWindowPosition(w, 30, 40);
                                      return ScriptStep{};
                                    },
                                    "movewindow"});
  // What the window manager sends when the close box is clicked.
  Script::addCommand("closebox", {0, 0, nullptr,
                                  [](auto&) {
                                    XEvent ev{};
                                    ev.xclient.type = ClientMessage;
                                    ev.xclient.window = early_window::id();
                                    ev.xclient.message_type = XInternAtom(probeDisplay, "WM_PROTOCOLS", False);
                                    ev.xclient.format = 32;
                                    ev.xclient.data.l[0] =
                                        static_cast<long>(XInternAtom(probeDisplay, "WM_DELETE_WINDOW", False));
                                    ev.xclient.data.l[1] = CurrentTime;
                                    XSendEvent(probeDisplay, ev.xclient.window, False, NoEventMask, &ev);
                                    XSync(probeDisplay, False);
                                    return ScriptStep{};
                                  },
                                  "closebox"});
  // quit 3 would end the run with 3: the close request ends it first, with 0.
  EXPECT_EQ(runWindow("frames 3\nmovewindow\nframes 2\nclosebox\nframes 30\nquit 3\n"), 0);
  static int x = -1, y = -1;
  Script::addCommand("whereis", {0, 0, nullptr,
                                 [](auto&) {
                                   early_window::position(&x, &y);
                                   return ScriptStep{};
                                 },
                                 "whereis"});
  static bool full = false;
  Script::addCommand("fullstate", {1, 1, nullptr,
                                   [](auto& args) {
                                     if (args[0] == "on") App::setFullscreen(true);
                                     full = App::fullscreen();
                                     return ScriptStep{};
                                   },
                                   "fullstate on|look"});
  ASSERT_EQ(runWindow("frames 1\nwhereis\nfullstate look\nquit 0\n"), 0);
  EXPECT_EQ(std::pair(x, y), std::pair(30, 40)) << "the next run opens where the last one was left";
  EXPECT_FALSE(full);
  ASSERT_EQ(runWindow("frames 3\nfullstate on\nframes 2\nquit 0\n"), 0);
  ASSERT_EQ(runWindow("frames 3\nfullstate look\nquit 0\n"), 0);
  EXPECT_TRUE(full) << "a run that ended in full screen starts in full screen";
}

// A first start in full screen has no windowed size of its own: leaving full screen gives the
// window the first run's size, and nothing below the smallest window is ever stored.
TEST_F(OwnWindowTest, LeavingAFullScreenStartGivesAWindowOfItsOwnSize) {
  static std::pair<int, int> size{-1, -1};
  Script::addCommand("full", {1, 1, nullptr,
                              [](auto& args) {
                                App::setFullscreen(args[0] == "on");
                                return ScriptStep{};
                              },
                              "full on|off"});
  Script::addCommand("forgetsize", {0, 0, nullptr,
                                    [](auto&) {
                                      Prefs::get().deleteKey("window.w");
                                      Prefs::get().deleteKey("window.h");
                                      return ScriptStep{};
                                    },
                                    "forgetsize"});
  Script::addCommand("windowsize", {0, 0, nullptr,
                                    [](auto&) {
                                      if (SDL_Window* w = theWindow()) SDL_GetWindowSize(w, &size.first, &size.second);
                                      return ScriptStep{};
                                    },
                                    "windowsize"});
  // As after a first run that was left in full screen: no size is known.
  ASSERT_EQ(runWindow("frames 3\nfull on\nframes 2\nforgetsize\nquit 0\n"), 0);
  ASSERT_EQ(runWindow("frames 5\nfull off\nframes 5\nwindowsize\nquit 0\n"), 0);
  EXPECT_GE(size.first, 180);
  EXPECT_GE(size.second, 320);
  ASSERT_EQ(runWindow("frames 3\nwindowsize\nquit 0\n"), 0);
  EXPECT_GE(size.first, 180) << "the next start opens at a real size, not the smallest";
  EXPECT_GT(size.second, 320);
}
}  // namespace
}  // namespace eng

#endif  // BV_HAVE_X11
