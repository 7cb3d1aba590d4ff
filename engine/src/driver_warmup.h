#pragma once
// The graphics driver's library loads on a worker thread while the first frame is made.
//
// Opening an OpenGL window makes SDL load the driver before the window exists; Mesa's driver (one
// library for every Mesa GPU driver and for the software one, which pulls in LLVM) takes about
// 20 ms of mapping and relocations on its own. A worker opens that library as soon as SDL's events
// are up, so it is in memory when the window asks for it. Machines without Mesa's driver lose
// nothing: the worker finds no file. The worker's handle is let go once the renderer runs, so a
// library the window did not want leaves again.
namespace eng::driver_warmup {

/// Starts the worker; nothing happens without an X display or when SDL is told to use a video
/// driver other than X11.
void start();

/// Waits for the worker and lets go of its handle. Safe to call when nothing was started, and
/// more than once.
void finish();

}  // namespace eng::driver_warmup
