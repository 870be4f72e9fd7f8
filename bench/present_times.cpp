// present_times: when an X window's picture changes, timed from outside the program that draws
// it: one line per change (the X server's damage of the window, reported as it happens), the
// milliseconds of the monotonic clock at which it arrived, until SECONDS have passed.
//   present_times WINDOW-ID SECONDS
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// The few declarations of libXdamage used here.
extern "C" {
using Damage = XID;
Bool XDamageQueryExtension(Display* display, int* event_base, int* error_base);
Status XDamageQueryVersion(Display* display, int* major, int* minor);
Damage XDamageCreate(Display* display, Drawable drawable, int level);
}

namespace {

constexpr int damage_notify = 0;   // the extension's event, from its event base
constexpr int raw_rectangles = 0;  // a report for every rectangle drawn

struct DamageNotify {
  int type;
  unsigned long serial;
  Bool send_event;
  Display* display;
  Drawable drawable;
  Damage damage;
  int level;
  Bool more;  // more rectangles of the same request follow
  Time timestamp;
  XRectangle area;
  XRectangle geometry;
};

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: present_times WINDOW-ID SECONDS\n", stderr);
    return 2;
  }
  const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const double seconds = std::strtod(argv[2], nullptr);
  Display* display = XOpenDisplay(nullptr);
  int event_base = 0, error_base = 0, major = 1, minor = 1;
  if (!display || !XDamageQueryExtension(display, &event_base, &error_base) ||
      !XDamageQueryVersion(display, &major, &minor)) {
    std::fputs("present_times: no display with the DAMAGE extension\n", stderr);
    return 1;
  }
  XDamageCreate(display, window, raw_rectangles);
  XFlush(display);
  std::vector<double> times;
  times.reserve(1 << 16);
  const double end = now_ms() + seconds * 1000.0;
  for (double t = now_ms(); t < end; t = now_ms()) {
    pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    if (!XPending(display) && poll(&fd, 1, static_cast<int>(end - t) + 1) <= 0) continue;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != event_base + damage_notify) continue;
      if (!reinterpret_cast<const DamageNotify*>(&event)->more) times.push_back(now_ms());
    }
  }
  for (const double t : times) std::printf("%.3f\n", t);
  XCloseDisplay(display);
  return 0;
}
