// The command line: the engine's options, the game's own flags, and the usage text.
#include <filesystem>
#include <string>

#include "engine/app.h"
#include "engine/number.h"

namespace eng {

namespace {
// Stepping `i` onto the value makes the caller's loop skip it. The value is taken whatever it
// looks like: `--scene --headless` sets the scene to "--headless" and leaves headless off. With no
// argument left, `i` and `out` stay as they were.
bool needValue(int& i, int argc, char** argv, std::string& out, std::string& err) {
  if (i + 1 >= argc) {
    err = std::string("option ") + argv[i] + " needs a value";
    return false;
  }
  out = argv[++i];
  return true;
}
// `out` is written only on success, so callers must test the result before they read it.
bool toLong(const std::string& s, long& out) {
  auto n = parseNumber<long>(s);
  if (n) out = *n;
  return n.has_value();
}

}  // namespace

// The parser searches this text to recognise the game's flags, so its layout matters: a flag
// counts only when its line starts with two spaces and a space follows its name.
std::string usageText() {
  return "usage: " + appIdentity().name + " [options]\n" +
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
         "  --frame-times FILE      write each frame's work in milliseconds, one line a frame\n"
         "  --help                  this text\n" +
         appIdentity().optionsHelp;
}

// Stops at the first bad argument with `err` set; `o` keeps what was read before it. A repeated
// option overwrites its earlier value.
bool parseCommandLine(int argc, char** argv, AppOptions& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames" || a == "--at-frame") {
      if (!needValue(i, argc, argv, v, err)) return false;
      long n;
      // `n` has no value until toLong succeeds, so the order of the tests matters. Negatives are
      // refused because the run loop reads a negative count as "not given".
      if (!toLong(v, n) || n < 0) {
        err = "option " + a + " needs a whole number >= 0, not \"" + v + "\"";
        return false;
      }
      (a == "--frames" ? o.frames : o.atFrame) = n;
    } else if (a == "--data-dir") {
      if (!needValue(i, argc, argv, o.dataDir, err)) return false;
      // An empty folder would pass for "not given" in the run's start-up, and the default one
      // would be used unnoticed.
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
    } else if (a == "--frame-times") {
      if (!needValue(i, argc, argv, o.frameTimes, err)) return false;
    } else if (a == "--seed") {
      if (!needValue(i, argc, argv, v, err)) return false;
      long n;
      // A negative seed means "none" to the run.
      if (!toLong(v, n) || n < 0) {
        err = "option " + a + " needs a whole number >= 0, not \"" + v + "\"";
        return false;
      }
      o.seed = n;
    } else if (usageText().find("\n  " + a + " ") != std::string::npos) {
      // Flags take no value here: a word after one is parsed as an argument of its own. `--help`
      // also ends up here, as no branch above takes it.
      o.extra.push_back(a);  // a flag of the game's own, listed above
    } else if (a.rfind("--", 0) == 0) {
      err = "unknown option " + a;
      return false;
    } else {
      // Single-dash words such as `-x` land here too.
      err = "unexpected argument \"" + a + "\"";
      return false;
    }
  }
  // Folders and files that must be there already.
  std::error_code ec;
  // With `ec` a failed lookup gives false instead of throwing, so a missing path is refused like a
  // wrong one.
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

}  // namespace eng
