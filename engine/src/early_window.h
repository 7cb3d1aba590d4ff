#pragma once
// The first frame in a window of the game's own, before SDL's display is up (X11 only).
//
// Before SDL can show anything it starts its display (the X connection, the input method's
// tables, the screens: about 20 ms) and, for an OpenGL window, loads the graphics driver (Mesa's
// one library for every driver, 20-40 ms more). A plain X window on the screen's default visual
// needs neither: it opens in a millisecond or two, the first frame is put into it, and then it is
// handed to SDL (`SDL_CreateWindowFrom`), which renders into the same window with OpenGL from
// the next frame on. Nothing on screen is made twice.
//
// The window was made on the game's own X connection, so the window manager's close request
// comes there (it is sent to the window's maker); `closeRequested` reads it. Everything else
// (input, focus, size, full screen) goes through SDL once `handOver` has asked SDL's connection
// for the window's events.
//
// Where there is no X display, SDL is told to use another video driver, or the default visual is
// not one the first frame can be written in (24-bit colour in 32-bit pixels of this machine's
// byte order), `connect` says no and the game makes SDL's window as before.
#include <SDL.h>

#include <string>

namespace eng::early_window {

/// A window's place and size in screen pixels, and whether it covers the screen.
struct Place {
  int x = 0, y = 0, w = 720, h = 1280;
  bool fullscreen = false;
};

/// The screen as the X display reports it: all of it, and the part not taken by panels.
struct Screen {
  SDL_Rect whole{0, 0, 0, 0};
  SDL_Rect usable{0, 0, 0, 0};
};

/// Connects to the X display named by DISPLAY. False, and nothing kept, without one or when
/// SDL_VIDEODRIVER names another driver.
bool connect(Screen* screen);

/// Makes, names and maps the window, then waits (a quarter second at most) until it is on
/// screen. `className` is the WM_CLASS of the window. False, with the connection closed, when
/// the window cannot be made in a format the first frame can be written in.
bool open(const std::string& title, const std::string& className, const Place& place);

/// A surface over a frame buffer of the window's size now, in the window's own pixel format;
/// null when no window is open. The surface stays the module's (kept while the size holds);
/// `put` sends it.
SDL_Surface* canvas();
/// Lets go of the canvas's memory, once SDL draws the frames.
void dropCanvas();

/// Sends the canvas to the window and waits until the X server has drawn it.
bool put();

/// The window's X id, for `SDL_CreateWindowFrom`; 0 when none is open.
unsigned long id();

/// After SDL took the window: SDL's connection asks for the window's input, focus, size and
/// property events, the ones SDL selects on a window it makes itself.
bool handOver(SDL_Window* sdlWindow);

/// True once the window manager asked the window to close (its close box). Reads the game's
/// own connection, which receives nothing else of note; cheap enough for every frame.
bool closeRequested();

/// The window's top-left corner in screen coordinates (inside the window manager's frame).
bool position(int* x, int* y);

bool isOpen();

/// Destroys the window and closes the connection; after SDL let go of the window (SDL's
/// display still up), so that what SDL sent for it arrives first. Safe when nothing is open.
void close();

}  // namespace eng::early_window
