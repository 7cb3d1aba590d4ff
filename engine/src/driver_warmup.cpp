#include "driver_warmup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace eng::driver_warmup {

namespace {

struct Worker {
  std::thread thread;
  void* library = nullptr;
};
Worker& worker() {
  static Worker w;
  return w;
}

// Where Mesa looks for its drivers: the first folder of LIBGL_DRIVERS_PATH, else the system's.
std::string driverFile() {
  std::string dir = BV_MESA_DRIVER_DIR;
  if (const char* env = std::getenv("LIBGL_DRIVERS_PATH"); env && *env) {
    dir = env;
    dir = dir.substr(0, dir.find(':'));
  }
  return dir + "/swrast_dri.so";
}

}  // namespace

void start() {
  Worker& w = worker();
  if (w.thread.joinable() || w.library) return;
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!display || !*display || (driver && *driver && std::strcmp(driver, "x11") != 0)) return;
  // Opened local: the driver's own loader makes it global when it opens the same file.
  w.thread = std::thread([&w, file = driverFile()] { w.library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); });
}

void finish() {
  Worker& w = worker();
  if (w.thread.joinable()) w.thread.join();
  if (w.library) dlclose(w.library);
  w.library = nullptr;
}

}  // namespace eng::driver_warmup
