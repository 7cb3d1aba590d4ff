#pragma once
// The App's own pieces, shared by the files it is made of: app.cpp (the App itself),
// app_command_line.cpp, app_window.cpp (the window bring-ups), app_run_loop.cpp (start-up,
// one frame, shut-down), app_frame.cpp (the frame without drawing, and drawing the world),
// app_signals.cpp and app_screenshot.cpp.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_internal.h"
#include "engine/app.h"
#include "engine/render.h"
#include "render_sdl.h"

namespace eng {

namespace app_run {
/// The App that is running (null between runs), the exit code it ends with, and whether
/// App::quit asked it to end after the frame in progress.
inline App* current = nullptr;
inline int exitCode = 0;
inline bool quitRequested = false;
/// A screenshot, the trace or the recording could not be written: the run fails (exit code 2).
inline bool outputLost = false;
}  // namespace app_run

/// Every frame and screenshot starts from this colour (the bars beside the design, too).
inline const Color kClear = Color::rgb255(18, 20, 32);

/// App::onInit's and App::onFirstFrame's hooks.
std::vector<std::function<void()>>& initHooks();
std::vector<std::function<void()>>& firstFrameHooks();

/// SIGINT and SIGTERM only note the signal (app_signals.cpp); the loop ends the run after the
/// frame in progress, so the save is closed as on any quit and the exit code is 128 + the signal.
void installStopSignals();
void restoreStopSignals();
/// The stop signal noted since installStopSignals(); 0 for none.
int stopSignal();

/// Keeps libdbus from starting a session bus for SDL where none runs (app_window.cpp).
void preferNoBusLaunch();
/// The window's title now: App::setTitle's, else the identity's.
const std::string& shownWindowTitle();
/// The window's place and size as the store remembers them.
StoredWindow storedWindow();

/// The screenshots App::requestScreenshot asked for, written now (app_screenshot.cpp).
void saveRequestedScreenshots();

// The backend state of a run: the window, its renderer and the offscreen target.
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

  // SDL makes the window (the first frame shown in its surface).
  bool openWindow();

  // The window the first frame went to, made by the game on X11, becomes SDL's. OpenGL comes
  // through GLX here: SDL makes EGL surfaces only for windows it made itself, while GLX renders
  // into any window whose visual the driver serves (the default visual is one everywhere we
  // know). Without OpenGL SDL still takes the window, for the software renderer.
  bool adoptWindow();

  // What both windows get: the smallest size and the icon.
  void finishWindow();

  // The first frame, drawn offscreen by the software renderer while the display came up, goes
  // straight into the window's own surface, scaled and centred as the renderer's logical size
  // would place it: on screen long before an accelerated renderer is ready. False when the
  // window has no surface to draw in.
  bool presentEarly();

  // The offscreen frame scaled into `surface` where the renderer's logical size would put it,
  // the rest in the clear colour.
  bool copyFirstFrame(SDL_Surface* surface);

  // The accelerated renderer (the software one where there is none), for the second frame on.
  bool makeRenderer();
  bool windowFullscreen() const;
  // Place and size are those of the window when it is not full screen.
  void saveGeometry();

  // The offscreen target, made on first use.
  SdlRenderContext& offscreen();
  ~Impl();
};

}  // namespace eng
