/*
 * Writes log lines to stderr and to subscribers, and turns caught exceptions into error lines. The
 * level helpers and reportException end in write, which copies the shared state under its mutex
 * and does the output unlocked.
 */
#include "engine/log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <typeinfo>

#include "engine/error.h"

namespace eng {
namespace {
struct LogState {
  std::mutex mu;
  std::map<int, Log::Subscriber> subs;
  int next = 1;
  bool toStderr = true;
};
// Built on first use, so code running during static initialisation can already log.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::info(const std::string& text) { write(LogLevel::Info, text); }
void Log::warning(const std::string& text) { write(LogLevel::Warning, text); }
void Log::error(const std::string& text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, const std::string& text) {
  std::map<int, Subscriber> subs;
  bool err;
  {
    // The subscribers are copied because the mutex is not recursive: calling them under the lock
    // would deadlock as soon as one logged or unsubscribed.
    std::lock_guard lock(state().mu);
    subs = state().subs;
    err = state().toStderr;
  }
  if (err) std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
  for (auto& [id, fn] : subs) {
    try {
      fn(level, text);
    } catch (...) {
      // A subscriber that fails must not take the log down with it.
    }
  }
}

int Log::subscribe(Subscriber fn) {
  std::lock_guard lock(state().mu);
  // Ids count up and are not handed out again after unsubscribe, so erasing an old id twice
  // removes nothing.
  int id = state().next++;
  state().subs[id] = std::move(fn);
  return id;
}

void Log::unsubscribe(int id) {
  std::lock_guard lock(state().mu);
  state().subs.erase(id);
}

void Log::setStderr(bool on) {
  std::lock_guard lock(state().mu);
  state().toStderr = on;
}

bool guard(const char* where, const std::function<void()>& fn) { return guardCall(where, fn); }

namespace detail {
void reportException(const char* where, const std::exception* e) {
  std::string type = "unknown exception";
  if (e) {
    // Dereferencing gives the dynamic type, not std::exception. The demangled name is malloc'd and
    // must be freed; if demangling fails, the mangled name is used.
    const char* mangled = typeid(*e).name();
    int status = 0;
    char* dem = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    type = (status == 0 && dem) ? dem : mangled;
    std::free(dem);
  }
  Log::error(std::string("exception in ") + where + ": " + type + ": " + (e ? e->what() : "?"));
}
}  // namespace detail

}  // namespace eng
