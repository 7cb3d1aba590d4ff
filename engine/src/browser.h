#pragma once
// The browser build (emscripten): the page calls the frame step, the save lives in the browser's
// own storage, and the page's test reads what the game reports. Implemented in browser.cpp.
#include <functional>

namespace eng::browser {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

#if defined(__EMSCRIPTEN__)
/// Hands the run to the browser, which calls `frame` once a display frame (requestAnimationFrame)
/// until it returns false; then `finish` runs once. Returns at once.
void runLoop(std::function<bool()> frame, std::function<void()> finish);
#endif

}  // namespace eng::browser
