// xwin: small X requests for the whole-program tests.
//   xwin close WINDOW-ID     asks the window to close, as a window manager does (WM_DELETE_WINDOW)
//   xwin destroy WINDOW-ID   destroys the window from this client, under its owner's feet
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  const bool destroy = argc == 3 && std::strcmp(argv[1], "destroy") == 0;
  if (!close && !destroy) {
    std::fputs("usage: xwin close|destroy WINDOW-ID\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("xwin: cannot open the display\n", stderr);
    return 1;
  }
  const Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  if (destroy) {
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
  }
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status ok = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return ok ? 0 : 1;
}
