#pragma once
// Errors and the error barrier around every engine-called entry point.
#include <functional>
#include <stdexcept>
#include <string>

namespace eng {

/// The error the engine and the game raise: a message text and nothing else.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

/// Runs fn; an exception escaping it ends only this call. The exception's type and text are
/// written to the engine log as an error naming `where` ("Ball.update"), and guard returns false.
/// Every hook, input handler, tween completion and routine step is called through this.
bool guard(const char* where, const std::function<void()>& fn);

/// Same as guard() but avoids the std::function for hot paths.
template <class F>
bool guardCall(const char* where, F&& fn);

namespace detail {
void reportException(const char* where, const std::exception* e);
}

template <class F>
bool guardCall(const char* where, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    detail::reportException(where, &e);
  } catch (...) {
    detail::reportException(where, nullptr);
  }
  return false;
}

}  // namespace eng
