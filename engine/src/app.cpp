// The App: who the program is, quitting, and the start-up hooks. Its run is in
// app_run_loop.cpp, the window in app_window.cpp, the frame in app_frame.cpp.
#include "engine/app.h"

#include "app_parts.h"

namespace eng {

namespace {
AppIdentity& identity() {
  static AppIdentity id;
  return id;
}
/// The window's title: the identity's, unless the game gave another (App::setTitle).
std::string& windowTitle() {
  static std::string title;
  return title;
}
}  // namespace

void setAppIdentity(AppIdentity id) { identity() = std::move(id); }
const AppIdentity& appIdentity() { return identity(); }
const std::string& shownWindowTitle() { return windowTitle().empty() ? identity().title : windowTitle(); }

void App::setTitle(const std::string& title) {
  windowTitle() = title;
  if (App* app = app_run::current)
    if (app->impl_ && app->impl_->window) SDL_SetWindowTitle(app->impl_->window, title.c_str());
}

App* App::current() { return app_run::current; }
void App::quit(int code) {
  app_run::quitRequested = true;
  app_run::exitCode = code;
}
void App::onInit(std::function<void()> fn) { initHooks().push_back(std::move(fn)); }
void App::onFirstFrame(std::function<void()> fn) { firstFrameHooks().push_back(std::move(fn)); }

std::vector<std::function<void()>>& initHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}
std::vector<std::function<void()>>& firstFrameHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}

}  // namespace eng
