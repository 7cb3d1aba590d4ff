// Screenshots: the world drawn by the software renderer into the offscreen target, as PNG.
#include <string>
#include <vector>

#include "app_parts.h"
#include "engine/log.h"
#include "png_file.h"

namespace eng {

namespace {
std::vector<std::string> g_shots;  // asked for since the last drawn frame
}  // namespace

void App::requestScreenshot(const std::string& file) { g_shots.push_back(file); }

bool App::saveScreenshot(const std::string& file) {
  if (!app_run::current) return false;
  auto& off = app_run::current->impl_->offscreen();
  off.beginFrame(kClear);
  drawWorld(off);
  SDL_RenderFlush(app_run::current->impl_->offRenderer);
  if (std::string why; !png::save(app_run::current->impl_->offSurface, file, why)) {
    Log::error("screenshot \"" + file + "\" cannot be written: " + why);
    app_run::outputLost = true;
    return false;
  }
  Log::info("screenshot written: " + file);
  return true;
}

void saveRequestedScreenshots() {
  // Taken out first: a screenshot's log line may ask for another.
  std::vector<std::string> due;
  due.swap(g_shots);
  for (auto& f : due) App::saveScreenshot(f);
}

}  // namespace eng
