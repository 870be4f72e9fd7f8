#include "hosts/sdl/sdl_video.h"
#ifdef ZELT_X11
#include <SDL_syswm.h>
#include <poll.h>
#endif

#include <algorithm>
#include <cmath>

#include "hosts/icon/icon.h"
#include "hosts/sdl/sdl_glprobe.h"
#include "hosts/sdl/sdl_scale.h"
#include "winapi/winapi.h"

namespace {

// The largest whole factor at which a width x height picture and a margin fit the desktop's
// usable area, at least 1; 0 when the display does not say.
int fitting_scale(int width, int height, int margin_x, int margin_y) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || width <= 0 || height <= 0) return 0;
  return std::max(1, std::min((usable.w - margin_x) / width, (usable.h - margin_y) / height));
}

// The scale asked for, remembered, or by default the largest that fits comfortably (room for
// the desktop's panels and the window frame), at least 2; any of them reduced to what fits.
void choose_scale(SDLHOST* host, int width, int height) {
  if (!host->scale) host->scale = std::max(2, fitting_scale(width, height, 64, 96));
  const int fits = fitting_scale(width, height, 0, 0);
  if (fits && host->scale > fits) {
    SDL_Rect usable;
    SDL_GetDisplayUsableBounds(0, &usable);
    if (host->scale_asked)
      std::fprintf(stderr, "zelt4027: --scale %d does not fit the display (%d x %d); using %d\n", host->scale, usable.w,
                   usable.h, fits);
    host->scale = fits;
  }
}

// The program's icon on the window (_NET_WM_ICON on X11).
void set_icon(SDL_Window* window) {
  constexpr int size = 64;
  std::vector<uint32_t> pixels = icon_render(size);
  if (pixels.empty()) return;
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGB888)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

// Picks how frames reach the window; false when none can be made. Where there is no window
// surface of the system's own (Wayland has none), any renderer presents instead.
bool open_renderer(SDLHOST* host) {
  const SDLHOST_RENDERER wanted = host->renderer_wanted;
  const bool surface =
      wanted == SDLHOST_RENDERER::software || (wanted == SDLHOST_RENDERER::automatic && sdl_glprobe_software(host));
  if (surface && SDL_GetWindowSurface(host->window)) return true;
  host->renderer =
      SDL_CreateRenderer(host->window, -1, wanted == SDLHOST_RENDERER::accelerated ? SDL_RENDERER_ACCELERATED : 0);
  return host->renderer != nullptr;
}

// The window surface path: the picture, enlarged by the largest whole factor that fits
// (nearest neighbour), centred on black.
void present_surface(SDLHOST* host, const uint32_t* pixels, int width, int height) {
  SDL_Surface*& picture = host->picture;
  if (!picture || picture->pixels != pixels || picture->w != width || picture->h != height) {
    if (picture) SDL_FreeSurface(picture);
    picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                 SDL_PIXELFORMAT_RGB888);
    host->painted = nullptr;  // the view follows the picture's size
  }
  SDL_Surface* target = SDL_GetWindowSurface(host->window);
  if (!target || !picture) return;
  const bool fresh = target != host->painted || target->w != host->painted_width || target->h != host->painted_height;
  SDL_Rect& view = host->view;
  if (fresh) {
    const int factor = std::max(1, std::min(target->w / picture->w, target->h / picture->h));
    view.w = picture->w * factor;
    view.h = picture->h * factor;
    view.x = (target->w - view.w) / 2;
    view.y = (target->h - view.h) / 2;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    host->painted = target;
    host->painted_width = target->w;
    host->painted_height = target->h;
  }
  SDL_Rect place = view;
  // SDL's blit scales by any ratio; a whole factor into a view inside a surface of the picture's
  // format is a plain copy of each pixel.
  if (target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target) && view.x >= 0 && view.y >= 0 &&
      view.x + view.w <= target->w && view.y + view.h <= target->h) {
    auto* at = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(target->pixels) +
                                           static_cast<ptrdiff_t>(view.y) * target->pitch) +
               view.x;
    // The surface holds the picture drawn last, unless it is fresh: only what changed is drawn.
    const size_t size = static_cast<size_t>(width) * height;
    const bool known = !fresh && host->shown.size() == size;
    sdl_scale(pixels, known ? host->shown.data() : nullptr, width, height, view.w / width, at,
              static_cast<size_t>(target->pitch));
    if (!known) host->shown.assign(pixels, pixels + size);
  } else {
    SDL_BlitScaled(picture, nullptr, target, &place);
    host->shown.clear();
  }
  if (fresh)
    SDL_UpdateWindowSurface(host->window);
  else
    SDL_UpdateWindowSurfaceRects(host->window, &place, 1);
}

void clear_window(SDLHOST* host) {
  if (host->renderer) {
    SDL_SetRenderDrawColor(host->renderer, 0, 0, 0, 255);
    SDL_RenderClear(host->renderer);
    SDL_RenderPresent(host->renderer);
    return;
  }
  if (SDL_Surface* target = SDL_GetWindowSurface(host->window)) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_UpdateWindowSurface(host->window);
  }
  host->painted = nullptr;
}

// The jump's bar, in the picture's place: a dark grey track half its width, filled in light grey
// as far as the jump got. Drawn when it grows or the window's size changes.
void draw_progress(SDLHOST* host, int done, int target) {
  const int cw = host->client_width, ch = host->client_height;
  if (!cw || !ch || target <= 0) return;
  const int filled = static_cast<int>(static_cast<long long>(cw / 2) * std::clamp(done, 0, target) / target);
  int width = 0, height = 0;
  SDL_GetWindowSize(host->window, &width, &height);
  if (filled == host->progress_filled && width == host->progress_width && height == host->progress_height) return;
  host->progress_filled = filled;
  host->progress_width = width;
  host->progress_height = height;
  SDL_Rect track = {cw / 4, ch / 2 - 2, cw / 2, 4}, bar = {cw / 4, ch / 2 - 2, filled, 4};
  if (host->renderer) {
    // The renderer draws in client pixels, scaled as the picture is.
    SDL_SetRenderDrawColor(host->renderer, 0, 0, 0, 255);
    SDL_RenderClear(host->renderer);
    SDL_SetRenderDrawColor(host->renderer, 64, 64, 64, 255);
    SDL_RenderFillRect(host->renderer, &track);
    SDL_SetRenderDrawColor(host->renderer, 192, 192, 192, 255);
    SDL_RenderFillRect(host->renderer, &bar);
    SDL_RenderPresent(host->renderer);
    return;
  }
  SDL_Surface* target_surface = SDL_GetWindowSurface(host->window);
  if (!target_surface) return;
  const int factor = std::max(1, std::min(target_surface->w / cw, target_surface->h / ch));
  const int left = (target_surface->w - cw * factor) / 2, top = (target_surface->h - ch * factor) / 2;
  for (SDL_Rect* r : {&track, &bar}) *r = {left + r->x * factor, top + r->y * factor, r->w * factor, r->h * factor};
  SDL_FillRect(target_surface, nullptr, SDL_MapRGB(target_surface->format, 0, 0, 0));
  SDL_FillRect(target_surface, &track, SDL_MapRGB(target_surface->format, 64, 64, 64));
  SDL_FillRect(target_surface, &bar, SDL_MapRGB(target_surface->format, 192, 192, 192));
  SDL_UpdateWindowSurface(host->window);
  host->painted = nullptr;  // the picture's first frame paints the whole window again
}

#ifdef ZELT_X11
// Another X client may destroy the window. Its DestroyNotify, or the first X error that names
// it, counts as losing it; from then on X errors (of requests SDL still makes for it) are
// ignored, instead of ending the program through Xlib's default handler.
SDLHOST* watched = nullptr;
Display* x_display = nullptr;
Window x_window = 0;
XErrorHandler x_errors_before = nullptr;

int x_error(Display* display, XErrorEvent* error) {
  if (watched->window_lost || error->resourceid == x_window) {
    watched->window_lost = true;
    return 0;
  }
  return x_errors_before ? x_errors_before(display, error) : 0;
}

void watch_x_window(SDLHOST* host) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(host->window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = host;
  x_display = info.info.x11.display;
  x_window = info.info.x11.window;
  x_errors_before = XSetErrorHandler(x_error);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
#endif

}  // namespace

bool sdl_video_destroys([[maybe_unused]] const SDL_Event& e) {
#ifdef ZELT_X11
  if (e.type != SDL_SYSWMEVENT) return false;
  const SDL_SysWMmsg* msg = e.syswm.msg;
  return msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
         msg->msg.x11.event.xdestroywindow.window == x_window;
#else
  return false;
#endif
}

void sdl_video_fullscreen(SDLHOST* host) {
  if (!host->window || host->window_lost) return;
  SDL_SetWindowFullscreen(host->window, host->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!host->fullscreen)
    SDL_SetWindowSize(host->window, host->client_width * host->scale, host->client_height * host->scale);
}

void sdl_video_present(SDLHOST* host, const uint32_t* pixels, int width, int height) {
  if (!host->window || host->window_lost || width != host->client_width || height != host->client_height) return;
  if (!host->progress_title.empty()) {
    host->progress_title.clear();
    SDL_SetWindowTitle(host->window, host->demo_title.c_str());
  }
  if (!host->renderer) {
    present_surface(host, pixels, width, height);
    return;
  }
  SDL_UpdateTexture(host->texture, nullptr, pixels, width * 4);
  SDL_SetRenderDrawColor(host->renderer, 0, 0, 0, 255);
  SDL_RenderClear(host->renderer);
  SDL_RenderCopy(host->renderer, host->texture, nullptr, nullptr);
  SDL_RenderPresent(host->renderer);
}

void sdl_video_window(SDLHOST* host, const char* title, int width, int height, bool visible) {
  if (!visible) {
    if (host->window) SDL_HideWindow(host->window);
    return;
  }
  if (!host->window) {
    choose_scale(host, width, height);
    host->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * host->scale,
                                    height * host->scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!host->window || !open_renderer(host)) {
      std::fprintf(stderr, "zelt4027: cannot %s: %s\n", host->window ? "draw into the window" : "open a window",
                   SDL_GetError());
      host->window_failed = true;
      sdl_glprobe_end(host);
      PostQuitMessage(2);
      return;
    }
    set_icon(host->window);
#ifdef ZELT_X11
    watch_x_window(host);
#endif
  }
  if (host->window_lost) return;
  if (width != host->client_width || height != host->client_height) {
    host->client_width = width;
    host->client_height = height;
    if (host->renderer) {
      if (host->texture) SDL_DestroyTexture(host->texture);
      host->texture =
          SDL_CreateTexture(host->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      SDL_RenderSetLogicalSize(host->renderer, width, height);
      SDL_RenderSetIntegerScale(host->renderer, SDL_TRUE);
    }
    SDL_SetWindowSize(host->window, width * host->scale, height * host->scale);
    SDL_SetWindowPosition(host->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  host->demo_title = title;
  SDL_SetWindowTitle(host->window, host->progress_title.empty() ? title : host->progress_title.c_str());
  SDL_ShowWindow(host->window);
  if (host->fullscreen) sdl_video_fullscreen(host);
  clear_window(host);
}

void sdl_video_progress(SDLHOST* host, const std::string& title, int done, int target) {
  if (host->window && !host->window_lost && host->progress_title != title)
    SDL_SetWindowTitle(host->window, title.c_str());
  host->progress_title = title;
  if (host->fullscreen && host->window && !host->window_lost) draw_progress(host, done, target);
}

void sdl_video_pointer(SDLHOST* host, int* x, int* y) {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  float fx = static_cast<float>(wx), fy = static_cast<float>(wy);
  if (host->renderer) {
    SDL_RenderWindowToLogical(host->renderer, wx, wy, &fx, &fy);
  } else if (host->view.w && host->client_width) {
    const float factor = static_cast<float>(host->view.w / host->client_width);
    fx = (fx - static_cast<float>(host->view.x)) / factor;
    fy = (fy - static_cast<float>(host->view.y)) / factor;
  }
  *x = static_cast<int>(std::floor(fx));
  *y = static_cast<int>(std::floor(fy));
}

bool sdl_video_wait_x([[maybe_unused]] double ms, [[maybe_unused]] int* woken) {
#ifdef ZELT_X11
  if (!x_display) return false;
  if (XEventsQueued(x_display, QueuedAlready) > 0) {
    *woken = 1;
    return true;
  }
  pollfd connection = {ConnectionNumber(x_display), POLLIN, 0};
  const double whole = std::floor(ms / 1000);
  const timespec timeout = {static_cast<time_t>(whole), static_cast<long>((ms - whole * 1000) * 1e6)};
  *woken = ppoll(&connection, 1, &timeout, nullptr);
  return true;
#else
  return false;
#endif
}

void sdl_video_close(SDLHOST* host) {
  if (host->window) SDL_DestroyWindow(host->window);
#ifdef ZELT_X11
  // The errors of tearing down a lost window arrive while the handler is still ours.
  if (x_display) XSync(x_display, False);
#endif
}
