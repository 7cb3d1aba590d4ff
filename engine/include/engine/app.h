#pragma once
// The application: command line, backends and the frame loop.
//
// One frame: input and script commands, the queued engine messages (messages.h), System::beginFrame, the fixed physics
// steps (fixedUpdate, System::fixedStep) for the scaled time that passed, update, the systems' afterUpdate (tweens),
// lateUpdate, the immediate-mode GUI pass, the end-of-frame flush (destroys, scene loads), then drawing (every frame in
// a window; headless only when a screenshot is due).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
  bool headless = false;
  long frames = -1;          ///< exit 0 after this many frames (-1: run until quit)
  std::string dataDir;       ///< overrides the data folder
  std::string streamingDir;  ///< takes precedence over the shipped StreamingAssets
  std::string scene;         ///< start in this scene instead of build index 0
  std::string screenshot;    ///< PNG written at frame `atFrame`
  long atFrame = -1;
  std::string script;
  std::string trace;
  std::string record;  ///< the run's input is written there as a replayable script
  long seed = -1;      ///< seed of the game's random source (-1: fixed headless, the clock in the window)
  /// Each frame's work in milliseconds (from its start to its picture handed to the display,
  /// without the wait for the next frame's turn) is written there, one line a frame.
  std::string frameTimes;
  /// The game's own flags, for the game: those listed in usageText() without a value; any
  /// other option the engine does not know is an error.
  std::vector<std::string> extra;
};

/// Parses the command line. Returns false and fills `error` on an unknown option, a missing
/// or bad value, a --streaming-assets that is not a folder or a --script that is not a file.
bool parseCommandLine(int argc, char** argv, AppOptions& out, std::string& error);
/// Who the program is. The engine knows no game: the game says its name (the data folder's
/// name and the usage line), window title, icon and its own options before the App starts.
struct AppIdentity {
  std::string name = "engine-app";
  std::string title = "engine app";
  std::string icon;         ///< resource path of the window icon (PNG, no extension); "" for none
  std::string optionsHelp;  ///< the game's own options, appended to the usage text
};
void setAppIdentity(AppIdentity id);
const AppIdentity& appIdentity();

/// The usage text printed for --help and bad options: the engine's options and the game's.
std::string usageText();

/// Runs one frame without drawing: clocks, script commands, input, the fixed physics steps,
/// update, lateUpdate, the GUI pass and the end-of-frame flush. The App's loop calls it every
/// frame; tests call it directly to drive the world without a backend.
void runFrame(float realDt = 1.0f / 60.0f);
/// Forgets the fixed-step remainder (a new run or test starts from zero).
void resetFrameClock();

class App {
 public:
  explicit App(AppOptions opts);
  ~App();
  /// Runs until quit or the frame limit; returns the exit code. The same as start(), then
  /// step() until it says no, then finish().
  int run();
  /// The run in steps, for a host that calls each frame itself (a browser's animation frame).
  /// start() brings up the backends and the first scene; non-zero is the exit code of a run
  /// that could not start, with nothing left to finish.
  int start();
  /// One frame: input, the frame, drawing and presenting (a window paces it to its frame
  /// rate). False when the run ends after it (a quit, the frame limit, a script's end).
  bool step();
  /// Shuts the run down (the save, the window, SDL) and returns its exit code.
  int finish();
  /// Ends the run after the current frame with this exit code.
  static void quit(int code = 0);
  static App* current();
  const AppOptions& options() const { return opts_; }
  bool headless() const { return opts_.headless; }
  /// Writes a PNG of the next drawn frame.
  static void requestScreenshot(const std::string& file);
  /// Draws the current frame to a PNG now (software renderer, 720 x 1280).
  static bool saveScreenshot(const std::string& file);
  /// Full screen on the window's display (F11 and Alt+Enter toggle it); remembered for the
  /// next run. Headless runs only remember the choice.
  static void setFullscreen(bool on);
  static bool fullscreen();
  /// The window's title from now on (the identity's title until then, which stays the game's
  /// name in files and usage texts); a window not open yet opens with it.
  static void setTitle(const std::string& title);
  /// Hooks called once after the backends are up (SDL, the store, fonts; the window opens
  /// only after the first frame has run) and before the first scene loads.
  static void onInit(std::function<void()> fn);
  /// Hooks called once right after the first frame is on screen (headless: after the first
  /// frame): start-up work that the first picture need not wait for.
  static void onFirstFrame(std::function<void()> fn);

  struct Impl;
  /// Engine internal: the backend state.
  std::unique_ptr<Impl> impl_;

 private:
  class RunLoop;
  AppOptions opts_;
  std::unique_ptr<RunLoop> loop_;  ///< the run between start() and finish()
};

}  // namespace eng
