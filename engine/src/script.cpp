/*
 * Runs a text script against the game, one command to a line. Loading checks every line against a
 * table of commands (name, number of arguments, values) and keeps the accepted ones in order. Each
 * tick() then runs lines until one returns a step with a condition to wait for, and tests that
 * condition on later ticks before it goes on. Table, lines and position sit in one shared state,
 * which quit and a failing line also change to end the run. The built-in commands enter the table
 * before a command of the game or a script can use it.
 */
#include "engine/script.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/process_state.h"
#include "engine/record.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "engine/world.h"

namespace eng {
namespace {

// One accepted line. The text is the line as written, comment included, because error messages
// quote it.
struct Line {
  int number;
  std::string text, name;
  std::vector<std::string> args;
};

struct ScriptState {
  std::map<std::string, ScriptCommand> commands;
  std::vector<Line> lines;
  // The next line to run. While a step waits it already points past the waiting line, so waitLine
  // keeps that one's index.
  size_t pc = 0;
  bool loaded = false;
  std::optional<std::uint64_t> seed;
  bool waiting = false;
  ScriptStep step;
  double waitStart = 0;
  int waitLine = 0;
};

// Built on first use, so a command added from another file's static initializer finds it ready.
ScriptState& st() {
  static ScriptState s;
  return s;
}

// Ends the script: with pc at the end and no wait, active() is false and tick() has nothing left
// to run.
void fail(const Line& l, const std::string& why, int code) {
  std::fprintf(stderr, "script line %d: %s: %s\n", l.number, why.c_str(), l.text.c_str());
  Log::error("script line " + std::to_string(l.number) + ": " + why + ": " + l.text);
  App::quit(code);
  st().pc = st().lines.size();
  st().waiting = false;
}

Vec2 parsePoint(const std::vector<std::string>& a) { return {Script::parseFloat(a[0]), Script::parseFloat(a[1])}; }

// The parsed point is thrown away; what counts is that a bad number throws at load, before the run
// starts.
void validatePoint(const std::vector<std::string>& a) { parsePoint(a); }

using Commands = std::map<std::string, ScriptCommand>;

// The seed, and the commands that wait: a number of frames, a frame, seconds.
void addPacing(Commands& c) {
  // Read when the script is loaded (the run starts with that seed); nothing to do when run.
  c["seed"] = {1, 1,
               [](auto& a) {
                 // Any seed of the random source: a recording writes the one it ran with.
                 if (a[0].empty() || a[0].find_first_not_of("0123456789") != std::string::npos ||
                     !parseNumber<std::uint64_t>(a[0]))
                   throw Error("the seed must be a whole number from 0 to 18446744073709551615");
               },
               [](auto&) { return ScriptStep{}; }, "seed N"};
  c["frames"] = {1, 1,
                 [](auto& a) {
                   if (Script::parseInt(a[0]) < 0) throw Error("frame count must be >= 0");
                 },
                 [](auto& a) {
                   // The count is shared because the condition changes it from a lambda that is
                   // not mutable. "frames 3" is tested on the next three ticks (2, 1, 0 left) and
                   // the script goes on in the third; "frames 0" sets no condition, so the next
                   // line runs in the same tick.
                   auto left = std::make_shared<int>(Script::parseInt(a[0]));
                   ScriptStep s;
                   if (*left > 0) s.until = [left] { return --*left <= 0; };
                   return s;
                 },
                 "frames N"};
  c["at"] = {
      1, 1,
      [](auto& a) {
        if (Script::parseInt(a[0]) < 0) throw Error("frame must be >= 0");
      },
      [](auto& a) {
        const long frame = Script::parseInt(a[0]);
        // A frame already gone can't be waited for, so the script fails here instead of running
        // late. The current frame itself passes without a wait.
        if (Time::frameCount() > frame)
          throw Error("frame " + a[0] + " has passed (this is frame " + std::to_string(Time::frameCount()) + ")");
        ScriptStep s;
        if (Time::frameCount() < frame) s.until = [frame] { return Time::frameCount() >= frame; };
        return s;
      },
      "at FRAME"};
  c["wait"] = {1, 1,
               [](auto& a) {
                 if (Script::parseFloat(a[0]) < 0) throw Error("seconds must be >= 0");
               },
               [](auto& a) {
                 double end = Time::unscaledTime() + Script::parseFloat(a[0]);
                 ScriptStep s;
                 // The small margin keeps a clock that falls short of the end by mere rounding
                 // from costing one more frame. The condition is set even for "wait 0", which
                 // therefore lasts until the next tick.
                 s.until = [end] { return Time::unscaledTime() + 1e-9 >= end; };
                 return s;
               },
               "wait SECONDS"};
}

// The player's input: the pointer, a click on a node, typed text, keys.
void addInput(Commands& c) {
  for (auto [name, type] :
       {std::pair{"down", PointerEvent::Down}, {"move", PointerEvent::Move}, {"up", PointerEvent::Up}}) {
    // A lambda can't capture a structured binding before C++20, hence the plain copy.
    auto t = type;
    c[name] = {2, 2, validatePoint,
               [t](auto& a) {
                 Input::injectPointer(t, parsePoint(a));
                 return ScriptStep{};
               },
               std::string(name) + " X Y"};
  }
  c["click"] = {1, 1, nullptr,
                [](auto& a) {
                  // Looked up when the line runs, not at load, since the node may only come to
                  // exist during the run.
                  Node* n = World::get().find(a[0]);
                  if (!n) throw Error("no active node named \"" + a[0] + "\"");
                  Vec2 p = n->worldRect().center();
                  Input::injectPointer(PointerEvent::Down, p);
                  ScriptStep s;
                  // The release goes out on the next tick, at the point of the press even if the
                  // node has moved since. The condition is true at once, so the following line
                  // runs in that same tick.
                  s.until = [p] {
                    Input::injectPointer(PointerEvent::Up, p);
                    return true;
                  };
                  return s;
                },
                "click NAME"};
  // The rest of the line is one argument, so inner spaces survive; blanks before the text are
  // dropped, and a '#' still starts a comment.
  c["type"] = {1,
               1,
               nullptr,
               [](auto& a) {
                 Input::injectText(a[0]);
                 return ScriptStep{};
               },
               "type TEXT",
               true};
  c["key"] = {1,
              1,
              [](auto& a) {
                // The name a window's key press gives: SDL's key name in lower case; a notch
                // of the mouse wheel is "wheel up" or "wheel down".
                if (a[0] == "wheel up" || a[0] == "wheel down") return;
                // SDL finds names whatever their case, so the key's name is fetched back and
                // compared in lower case: "escape" passes, "Escape" does not. An unknown key
                // leaves an empty name, which matches no argument.
                const SDL_Keycode k = SDL_GetKeyFromName(a[0].c_str());
                std::string name = k == SDLK_UNKNOWN ? "" : SDL_GetKeyName(k);
                for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                if (name != a[0])
                  throw Error("unknown key \"" + a[0] + "\" (keys go by their lower-case SDL names: escape, space, a)");
              },
              [](auto& a) {
                Input::injectKey(a[0]);
                return ScriptStep{};
              },
              "key NAME",
              true};
}

void addClock(Commands& c) {
  // "Today" for everything that counts days: a date pins it, "system" lets it follow the clock.
  c["clock"] = {1, 1,
                [](auto& a) {
                  if (a[0] != "system") Clock::parseDate(a[0]);
                },
                [](auto& a) {
                  if (a[0] == "system")
                    Clock::useSystemClock();
                  else
                    Clock::setToday(Clock::parseDate(a[0]));
                  return ScriptStep{};
                },
                "clock YYYY-MM-DD|system"};
}

// A screenshot, the memory in use, the end of the run.
void addReports(Commands& c) {
  c["screenshot"] = {1,
                     1,
                     nullptr,
                     [](auto& a) {
                       // The picture is the world as it stands when the command runs: the
                       // last frame plus what the commands before it in this frame changed.
                       App::saveScreenshot(a[0]);
                       return ScriptStep{};
                     },
                     "screenshot FILE",
                     false,
                     false};
  c["memory"] = {0,
                 0,
                 nullptr,
                 [](auto&) {
                   // The process's resident memory now, as the kernel counts it.
                   long pages = 0, resident = 0;
                   if (FILE* f = std::fopen("/proc/self/statm", "r")) {
                     // The first two fields are the total and the resident size in pages. A failed
                     // read reports 0.
                     if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
                     std::fclose(f);
                   }
                   // With pages of 4096 bytes each counts 4 kB, so 2500 resident pages give 10000.
                   const long kb = resident * (sysconf(_SC_PAGESIZE) / 1024);
                   Trace::write("memory", {{"rssKb", kb}});
                   std::printf("memory: %ld kB resident\n", kb);
                   std::fflush(stdout);
                   return ScriptStep{};
                 },
                 "memory",
                 false,
                 false};
  c["quit"] = {0,
               1,
               [](auto& a) {
                 if (!a.empty()) Script::parseInt(a[0]);
               },
               [](auto& a) {
                 App::quit(a.empty() ? 0 : Script::parseInt(a[0]));
                 // Without this the lines after quit would still run in the same tick.
                 st().pc = st().lines.size();
                 return ScriptStep{};
               },
               "quit [CODE]",
               false,
               false};
}

void addBuiltins() {
  auto& c = st().commands;
  // One built-in stands for all of them, which makes repeated calls harmless to commands that have
  // since replaced a built-in.
  if (c.count("frames")) return;
  addPacing(c);
  addInput(c);
  addClock(c);
  // Commands that feed input (recorded as the input itself), wait or report.
  for (const char* name : {"seed", "frames", "at", "wait", "down", "move", "up", "click", "key", "type"})
    c[name].recorded = false;
  addReports(c);
}

}  // namespace

float Script::parseFloat(const std::string& s) {
  // nan and inf are not numbers here: no wait, angle or position can use them.
  if (auto v = parseNumber<float>(s)) return *v;
  throw Error("\"" + s + "\" is not a finite number");
}

int Script::parseInt(const std::string& s) {
  if (auto v = parseNumber<int>(s)) return *v;
  throw Error("\"" + s + "\" is not a whole number");
}

// The built-ins go in first, so a command with the name of one replaces it; added later, they
// would overwrite the game's.
void Script::addCommand(const std::string& name, ScriptCommand cmd) {
  addBuiltins();
  st().commands[name] = std::move(cmd);
}

void Script::load(const std::string& file) {
  std::string text;
  try {
    text = Resources::readFile(file);
  } catch (const Error&) {
    throw Error("script file \"" + file + "\" cannot be read");
  }
  loadText(text, file);
}

void Script::loadText(const std::string& text, const std::string& name) {
  addBuiltins();
  auto& s = st();
  s.lines.clear();
  s.pc = 0;
  s.waiting = false;
  s.seed.reset();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Files with Windows line ends leave a carriage return that would stick to the last argument.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string body = raw;
    if (auto h = body.find('#'); h != std::string::npos) body = body.substr(0, h);
    std::istringstream ls(body);
    Line l{number, raw, {}, {}};
    // Blank and comment-only lines are dropped but were counted, so the numbers in messages match
    // the file.
    if (!(ls >> l.name)) continue;
    auto it = s.commands.find(l.name);
    if (it == s.commands.end())
      throw Error("script line " + std::to_string(number) + ": unknown command \"" + l.name + "\": " + raw);
    const ScriptCommand& cmd = it->second;
    std::string tok;
    // A rest-of-line command splits off all but its last argument here: with maxArgs 1, none. For
    // the others the limit is out of reach, so surplus arguments are collected and then refused by
    // the count below. The size is tested first, or a word would be read and lost.
    while (static_cast<int>(l.args.size()) < (cmd.restOfLine ? cmd.maxArgs - 1 : 1 << 30) && (ls >> tok))
      l.args.push_back(tok);
    if (cmd.restOfLine) {
      std::string rest;
      std::getline(ls, rest);
      size_t b = rest.find_first_not_of(" \t");
      // A blank rest adds nothing, so the count check reports the missing argument.
      if (b != std::string::npos) l.args.push_back(rest.substr(b));
    }
    int n = static_cast<int>(l.args.size());
    if (n < cmd.minArgs || n > cmd.maxArgs)
      throw Error("script line " + std::to_string(number) + ": expected \"" + cmd.usage + "\": " + raw);
    if (cmd.validate) {
      try {
        cmd.validate(l.args);
      } catch (const std::exception& e) {
        throw Error("script line " + std::to_string(number) + ": " + e.what() + ": " + raw);
      }
    }
    if (l.name == "seed") {
      // Only the first command can pass this, so a second seed is refused too.
      if (!s.lines.empty())
        throw Error("script line " + std::to_string(number) + ": seed must come before every other command: " + raw);
      s.seed = parseNumber<std::uint64_t>(l.args[0]).value();  // checked above: digits only
    }
    s.lines.push_back(std::move(l));
  }
  s.loaded = true;
  (void)name;
}

std::optional<std::uint64_t> Script::seed() { return st().seed; }

// While the last line waits, pc is already at the end, and only the waiting flag keeps the script
// active.
bool Script::active() { return st().loaded && (st().pc < st().lines.size() || st().waiting); }

// Runs as many lines as it can in one call. With "down 1 2", "frames 2", "up 1 2", the first tick
// presses and starts the wait, the second counts, and the third releases.
void Script::tick() {
  auto& s = st();
  if (!s.loaded) return;
  while (true) {
    if (s.waiting) {
      const Line& l = s.lines[s.waitLine];
      bool done = false;
      try {
        done = !s.step.until || s.step.until();
      } catch (const std::exception& e) {
        fail(l, e.what(), 2);
        return;
      }
      if (!done) {
        // Looked at only after the condition failed, so a step that comes true in the tick its
        // time runs out still passes. A limit of 0 or less means none.
        if (s.step.timeoutSeconds > 0 && Time::unscaledTime() - s.waitStart >= s.step.timeoutSeconds) {
          fail(l, s.step.timeoutMessage.empty() ? "timed out" : s.step.timeoutMessage, s.step.timeoutExitCode);
        }
        return;
      }
      s.waiting = false;
    }
    if (s.pc >= s.lines.size()) return;
    // Moved on before the command runs, so that the jump to the end made by quit or fail() stands.
    size_t at = s.pc++;
    const Line& l = s.lines[at];
    ScriptStep step;
    const ScriptCommand& cmd = s.commands[l.name];
    // Written before the run, so a command that then throws is in the recording as well. The line
    // is rebuilt from its arguments, without the comment or extra spaces.
    if (cmd.recorded && Recorder::active()) {
      std::string line = l.name;
      for (const auto& a : l.args) line += " " + a;
      Recorder::command(Time::frameCount(), line);
    }
    try {
      step = cmd.run(l.args);
    } catch (const std::exception& e) {
      fail(l, e.what(), 2);
      return;
    }
    if (step.until) {
      s.step = std::move(step);
      s.waiting = true;
      s.waitLine = static_cast<int>(at);
      s.waitStart = Time::unscaledTime();
      // The condition is first tested on the next call, so any wait takes at least one tick.
      return;
    }
  }
}

// Forgets the script but keeps the command table, so what the game registered serves the next
// script too.
void Script::reset() {
  auto& s = st();
  s.lines.clear();
  s.pc = 0;
  s.loaded = false;
  s.waiting = false;
  s.seed.reset();
}

namespace {
const bool kProcessState =
    ProcessState::add({"script", ResetStage::Engine, Lifetime::Process, [] { Script::reset(); }});
}  // namespace

}  // namespace eng
