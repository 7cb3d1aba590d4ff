#include "early_window.h"

#if BV_HAVE_X11

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace eng::early_window {

namespace {

// The atoms the window names, asked for in one round trip.
enum AtomId {
  kDeleteWindow,
  kProtocols,
  kPid,
  kWindowType,
  kTypeNormal,
  kBypassCompositor,
  kState,
  kStateFullscreen,
  kWorkArea,
  kAtomCount
};
const char* const kAtomNames[kAtomCount] = {"WM_DELETE_WINDOW",
                                            "WM_PROTOCOLS",
                                            "_NET_WM_PID",
                                            "_NET_WM_WINDOW_TYPE",
                                            "_NET_WM_WINDOW_TYPE_NORMAL",
                                            "_NET_WM_BYPASS_COMPOSITOR",
                                            "_NET_WM_STATE",
                                            "_NET_WM_STATE_FULLSCREEN",
                                            "_NET_WORKAREA"};

struct State {
  Display* display = nullptr;
  Display* sdlDisplay = nullptr;  // SDL's connection, once SDL has the window
  Window window = 0;
  Atom atoms[kAtomCount]{};
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;  // the default visual's 32-bit pixels
  int width = 0, height = 0;                // the window's size as last configured
  bool closeAsked = false;
  XImage* image = nullptr;
  SDL_Surface* canvas = nullptr;
};
State& state() {
  static State s;
  return s;
}

void dropCanvas(State& s) {
  if (s.canvas) SDL_FreeSurface(s.canvas);
  s.canvas = nullptr;
  if (s.image) XDestroyImage(s.image);  // frees the pixels too
  s.image = nullptr;
}

// The default visual's pixels as an SDL format: 24 colour bits in 32-bit pixels of this
// machine's byte order, or none. (A 32-bit deep default visual would take the fourth byte
// for alpha, and a compositor would show the frame see-through.)
Uint32 pixelFormatOf(Display* d) {
  Visual* v = DefaultVisual(d, DefaultScreen(d));
  const int depth = DefaultDepth(d, DefaultScreen(d));
  if (v->c_class != TrueColor || depth != 24) return SDL_PIXELFORMAT_UNKNOWN;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
  bool fourBytes = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) fourBytes = formats[i].bits_per_pixel == 32;
  if (formats) XFree(formats);
  const int hostOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  if (!fourBytes || ImageByteOrder(d) != hostOrder) return SDL_PIXELFORMAT_UNKNOWN;
  return SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(v->red_mask), static_cast<Uint32>(v->green_mask),
                                    static_cast<Uint32>(v->blue_mask), 0);
}

// The first rectangle of _NET_WORKAREA, the screen without the desktop's panels.
bool workArea(State& s, SDL_Rect* out) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  Window root = DefaultRootWindow(s.display);
  bool ok = XGetWindowProperty(s.display, root, s.atoms[kWorkArea], 0, 4, False, XA_CARDINAL, &type, &format, &items,
                               &left, &data) == Success &&
            type == XA_CARDINAL && format == 32 && items == 4;
  if (ok) {
    const long* r = reinterpret_cast<const long*>(data);
    *out = {static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3])};
    ok = out->w > 0 && out->h > 0;
  }
  if (data) XFree(data);
  return ok;
}

void readEvent(State& s, const XEvent& ev) {
  if (ev.type == ConfigureNotify && ev.xconfigure.window == s.window) {
    s.width = ev.xconfigure.width;
    s.height = ev.xconfigure.height;
  } else if (ev.type == ClientMessage && ev.xclient.window == s.window &&
             ev.xclient.message_type == s.atoms[kProtocols] &&
             static_cast<Atom>(ev.xclient.data.l[0]) == s.atoms[kDeleteWindow]) {
    s.closeAsked = true;
  }
}

// Reads events until the window is exposed or the time is up.
void waitForExpose(State& s, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    while (XPending(s.display)) {
      XEvent ev;
      XNextEvent(s.display, &ev);
      readEvent(s, ev);
      if (ev.type == Expose && ev.xexpose.window == s.window) return;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{ConnectionNumber(s.display), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

bool connect(Screen* screen) {
  State& s = state();
  if (s.display) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* name = std::getenv("DISPLAY");
  if ((driver && *driver && std::strcmp(driver, "x11") != 0) || !name || !*name) return false;
  s.display = XOpenDisplay(nullptr);
  if (!s.display) return false;
  s.format = pixelFormatOf(s.display);
  if (s.format == SDL_PIXELFORMAT_UNKNOWN ||
      !XInternAtoms(s.display, const_cast<char**>(kAtomNames), kAtomCount, False, s.atoms)) {
    close();
    return false;
  }
  const int scr = DefaultScreen(s.display);
  screen->whole = {0, 0, DisplayWidth(s.display, scr), DisplayHeight(s.display, scr)};
  if (!workArea(s, &screen->usable)) screen->usable = screen->whole;
  return true;
}

bool open(const std::string& title, const std::string& className, const Place& place) {
  State& s = state();
  if (!s.display || s.window) return false;
  Display* d = s.display;
  XSetWindowAttributes attr{};
  attr.background_pixmap = None;  // nothing is painted before the first frame
  attr.border_pixel = 0;
  attr.backing_store = NotUseful;
  attr.event_mask = ExposureMask | StructureNotifyMask;
  s.window = XCreateWindow(d, DefaultRootWindow(d), place.x, place.y, static_cast<unsigned>(place.w),
                           static_cast<unsigned>(place.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixmap | CWBorderPixel | CWBackingStore | CWEventMask, &attr);
  if (!s.window) {
    close();
    return false;
  }
  s.width = place.w;
  s.height = place.h;

  XSizeHints size{};
  size.flags = USPosition | USSize | PMinSize;
  size.x = place.x;
  size.y = place.y;
  size.width = place.w;
  size.height = place.h;
  size.min_width = 180;
  size.min_height = 320;
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  std::string res = className;
  XClassHint cls{res.data(), res.data()};
  Xutf8SetWMProperties(d, s.window, title.c_str(), title.c_str(), nullptr, 0, &size, &wm, &cls);
  XSetWMProtocols(d, s.window, &s.atoms[kDeleteWindow], 1);
  long pid = static_cast<long>(getpid());
  XChangeProperty(d, s.window, s.atoms[kPid], XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid),
                  1);
  XChangeProperty(d, s.window, s.atoms[kWindowType], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&s.atoms[kTypeNormal]), 1);
  long bypass = 1;  // a game's window is drawn uncomposited, as SDL asks for its own
  XChangeProperty(d, s.window, s.atoms[kBypassCompositor], XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&bypass), 1);
  if (place.fullscreen)
    XChangeProperty(d, s.window, s.atoms[kState], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&s.atoms[kStateFullscreen]), 1);
  XMapWindow(d, s.window);
  // A window manager maps the window itself (after framing it); the first frame is only
  // worth putting once the window shows.
  waitForExpose(s, std::chrono::milliseconds(250));
  return true;
}

SDL_Surface* canvas() {
  State& s = state();
  if (!s.window || s.width <= 0 || s.height <= 0) return nullptr;
  if (s.canvas && s.canvas->w == s.width && s.canvas->h == s.height) return s.canvas;
  dropCanvas(s);
  const int pitch = s.width * 4;
  char* pixels = static_cast<char*>(std::malloc(static_cast<size_t>(pitch) * static_cast<size_t>(s.height)));
  if (!pixels) return nullptr;
  const int scr = DefaultScreen(s.display);
  s.image =
      XCreateImage(s.display, DefaultVisual(s.display, scr), static_cast<unsigned>(DefaultDepth(s.display, scr)),
                   ZPixmap, 0, pixels, static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 32, pitch);
  if (!s.image) {
    std::free(pixels);
    return nullptr;
  }
  s.canvas = SDL_CreateRGBSurfaceWithFormatFrom(pixels, s.width, s.height, 32, pitch, s.format);
  if (!s.canvas) dropCanvas(s);
  return s.canvas;
}

bool put() {
  State& s = state();
  if (!s.image) return false;
  GC gc = XCreateGC(s.display, s.window, 0, nullptr);
  XPutImage(s.display, s.window, gc, s.image, 0, 0, 0, 0, static_cast<unsigned>(s.image->width),
            static_cast<unsigned>(s.image->height));
  XFreeGC(s.display, gc);
  XSync(s.display, False);
  return true;
}

void dropCanvas() { dropCanvas(state()); }

unsigned long id() { return state().window; }

bool handOver(SDL_Window* sdlWindow) {
  State& s = state();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!s.window || !SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* sdl = info.info.x11.display;
  s.sdlDisplay = sdl;
  XSelectInput(sdl, s.window,
               FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                   ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | PropertyChangeMask |
                   StructureNotifyMask | KeymapStateMask);
  XFlush(sdl);
  // The game's own connection keeps only what is sent to the window's maker: the close request.
  XSelectInput(s.display, s.window, NoEventMask);
  XFlush(s.display);
  return true;
}

bool closeRequested() {
  State& s = state();
  if (!s.display) return false;
  while (XEventsQueued(s.display, QueuedAfterReading) > 0) {
    XEvent ev;
    XNextEvent(s.display, &ev);
    readEvent(s, ev);
  }
  return s.closeAsked;
}

bool position(int* x, int* y) {
  State& s = state();
  if (!s.window) return false;
  Window child = 0;
  return XTranslateCoordinates(s.display, s.window, DefaultRootWindow(s.display), 0, 0, x, y, &child) != 0;
}

bool isOpen() { return state().window != 0; }

void close() {
  State& s = state();
  dropCanvas(s);
  // What SDL still has queued for the window (its last requests as it let go) reaches the
  // server before the window is gone; after, the server would answer with an error that
  // Xlib's default handler ends the process for.
  if (s.sdlDisplay && s.window) XSync(s.sdlDisplay, False);
  if (s.display) {
    if (s.window) XDestroyWindow(s.display, s.window);
    XCloseDisplay(s.display);
  }
  s = State{};
}

}  // namespace eng::early_window

#else  // no X11 headers at build time: SDL's window only

namespace eng::early_window {
bool connect(Screen*) { return false; }
bool open(const std::string&, const std::string&, const Place&) { return false; }
SDL_Surface* canvas() { return nullptr; }
bool put() { return false; }
void dropCanvas() {}
unsigned long id() { return 0; }
bool handOver(SDL_Window*) { return false; }
bool closeRequested() { return false; }
bool position(int*, int*) { return false; }
bool isOpen() { return false; }
void close() {}
}  // namespace eng::early_window

#endif
