// zelt4027: the demo as a native program, on the Win32 stand-in over SDL2.
#include <SDL.h>
#ifdef ZELT_X11
#include <SDL_syswm.h>
#endif
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/parts.h"
#if ZELT_PNG
#include "hosts/files/png_file.h"
#endif
#include "winapi/forward.h"
#include "winapi/host.h"
#include "platform/winmain.h"
#include "version.h"

namespace {

const char usage[] =
    "usage: zelt4027 [--scale N] [--fullscreen] [--no-sound] [--start AT] [--renderer HOW] [--help]\n"
    "                [--version]\n"
    "  --scale N      show each pixel as N x N pixels, 1 to 32 (default: the largest that fits\n"
    "                 comfortably, at least 2; a larger N than the display holds is reduced)\n"
    "  --fullscreen   start in fullscreen (F11 or Alt+Enter toggles)\n"
    "  --no-sound     run silent\n"
    "  --start AT     begin at shown frame AT (from 1) or at a part: A to E, or B2, C3, ... for a\n"
    "                 part of a later cycle; what comes before is computed unseen, so the picture\n"
    "                 and the music are those of a run from the start; meanwhile the title says\n"
    "                 how far it got, and ESC or closing the window ends it\n"
    "  --renderer HOW auto (default), software or accelerated: how the picture reaches the\n"
    "                 window; auto draws it with the CPU where OpenGL would (Mesa's llvmpipe,\n"
    "                 softpipe, swrast) and through OpenGL on a graphics card\n"
    "  --version      print the version and end\n"
    "Keys go to the demo; F11 and Alt+Enter (fullscreen) and F12 (save the picture as PNG in\n"
    "$XDG_PICTURES_DIR or the current directory) are the window's own.\n";

int scale = 0;
bool fullscreen = false;
bool sound_wanted = true;
int first_frame = 1;  // --start
enum class Renderer { automatic, software, accelerated };
Renderer renderer_wanted = Renderer::automatic;

// The picture is presented through an SDL renderer (its texture scaled by the GPU) or, when
// renderer is null, through the window surface, scaled here.
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
// The window surface path: the client pixels as a surface, the window surface last cleared to
// black (and its size then), and the picture's place in it.
SDL_Surface* picture = nullptr;
SDL_Surface* painted = nullptr;
int painted_width = 0, painted_height = 0;
SDL_Rect view = {0, 0, 0, 0};
int client_width = 0, client_height = 0;
bool pointer_inside = false;
int mouse_buttons = 0;
bool window_failed = false;  // no window or no way to draw into it: the demo is asked to end at once
bool window_lost = false;    // destroyed by another program: the demo ends as when it is closed
bool quit_asked = false;     // the window closed or lost, SIGINT or SIGTERM: the demo is asked to end
std::string demo_title;      // the window's title as the demo gave it
std::string progress_title;  // the title while a fast-forward runs (empty: none shown)
int frames_shown = 0;        // counted as the capture tool counts them: one per picture handed over

// Sound: the current loop, in the device's format, read by the audio thread.
SDL_AudioDeviceID audio = 0;
SDL_AudioSpec device_format;
std::vector<Uint8> sound_data;
size_t sound_position = 0;
bool sound_loop = false;

void audio_callback(void*, Uint8* stream, int length) {
  size_t at = 0;
  const size_t want = static_cast<size_t>(length);
  while (at < want) {
    if (sound_position >= sound_data.size()) {
      if (sound_loop && !sound_data.empty()) {
        sound_position = 0;
      } else {
        std::memset(stream + at, device_format.silence, want - at);
        return;
      }
    }
    const size_t n = std::min(want - at, sound_data.size() - sound_position);
    std::memcpy(stream + at, sound_data.data() + sound_position, n);
    at += n;
    sound_position += n;
  }
}

// Runs f with stderr silenced: the libraries SDL tries while probing (sound servers,
// display protocols) print their own complaints there; this program says what matters.
template <typename F>
auto quietly(F f) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  auto result = f();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return result;
}

void open_audio() {
  if (!sound_wanted) return;
  if (quietly([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) {
    std::fprintf(stderr, "zelt4027: no audio (%s); running silent\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want = {};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = audio_callback;
  audio = quietly([&want] { return SDL_OpenAudioDevice(nullptr, 0, &want, &device_format, 0); });
  if (!audio) {
    std::fprintf(stderr, "zelt4027: no audio device (%s); running silent\n", SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(audio, 0);
}

void apply_fullscreen() {
  if (!window || window_lost) return;
  SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullscreen) SDL_SetWindowSize(window, client_width * scale, client_height * scale);
}

// The largest whole factor at which a width x height picture and a margin fit the desktop's
// usable area, at least 1; 0 when the display does not say.
int fitting_scale(int width, int height, int margin_x, int margin_y) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || width <= 0 || height <= 0) return 0;
  return std::max(1, std::min((usable.w - margin_x) / width, (usable.h - margin_y) / height));
}

void choose_scale(int width, int height) {
  if (!scale) {
    // Comfortably: leave room for the desktop's panels and the window frame.
    scale = std::max(2, fitting_scale(width, height, 64, 96));
    return;
  }
  const int fits = fitting_scale(width, height, 0, 0);
  if (fits && scale > fits) {
    SDL_Rect usable;
    SDL_GetDisplayUsableBounds(0, &usable);
    std::fprintf(stderr, "zelt4027: --scale %d does not fit the display (%d x %d); using %d\n", scale, usable.w,
                 usable.h, fits);
    scale = fits;
  }
}

// What draws OpenGL here is asked in a child process, so that this one loads no GL stack it
// does not use (Mesa's, with its threads, is several times the program's memory). The child
// opens a GL context on a hidden window and writes glGetString(GL_RENDERER) to a pipe.
pid_t gl_probe = -1;
int gl_probe_pipe = -1;

void start_gl_probe() {
  int ends[2];
  if (pipe(ends) != 0) return;
  gl_probe = fork();
  if (gl_probe == 0) {
    close(ends[0]);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    SDL_Window* w = SDL_Init(SDL_INIT_VIDEO) == 0
                        ? SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
                        : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = w && SDL_GL_CreateContext(w) && get_string ? get_string(0x1F01) : nullptr;
    if (name && write(ends[1], name, std::strlen(reinterpret_cast<const char*>(name))) < 0) _exit(1);
    _exit(0);
  }
  close(ends[1]);
  if (gl_probe < 0) {
    close(ends[0]);
    return;
  }
  gl_probe_pipe = ends[0];
}

// Ends the probe, whether it has answered or not.
void end_gl_probe() {
  if (gl_probe_pipe >= 0) close(gl_probe_pipe);
  if (gl_probe > 0) {
    kill(gl_probe, SIGKILL);  // it has ended, unless it hangs
    waitpid(gl_probe, nullptr, 0);
  }
  gl_probe = gl_probe_pipe = -1;
}

// True unless the probe names a GL renderer that is not drawn by the CPU (llvmpipe, softpipe,
// swrast); a probe that fails, or says nothing within 5 s, counts as none.
bool gl_is_software() {
  std::string name;
  const Uint32 start = SDL_GetTicks();
  while (gl_probe_pipe >= 0) {
    pollfd wait_for = {gl_probe_pipe, POLLIN, 0};
    const int left = 5000 - static_cast<int>(SDL_GetTicks() - start);
    char chunk[256];
    const int ready = left > 0 ? poll(&wait_for, 1, left) : 0;
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ready > 0 ? read(gl_probe_pipe, chunk, sizeof chunk) : 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    name.append(chunk, static_cast<size_t>(n));
  }
  end_gl_probe();
  return name.empty() || name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("swrast") != std::string::npos;
}

// Picks how frames reach the window; false when none can be made. Where there is no window
// surface of the system's own (Wayland has none), any renderer presents instead.
bool open_renderer() {
  const bool surface =
      renderer_wanted == Renderer::software || (renderer_wanted == Renderer::automatic && gl_is_software());
  if (surface && SDL_GetWindowSurface(window)) return true;
  renderer = SDL_CreateRenderer(window, -1, renderer_wanted == Renderer::accelerated ? SDL_RENDERER_ACCELERATED : 0);
  return renderer != nullptr;
}

// The window surface path: the picture, enlarged by the largest whole factor that fits
// (nearest neighbour), centred on black.
void present_surface(const uint32_t* pixels, int width, int height) {
  if (!picture || picture->pixels != pixels || picture->w != width || picture->h != height) {
    if (picture) SDL_FreeSurface(picture);
    picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                 SDL_PIXELFORMAT_RGB888);
    painted = nullptr;  // the view follows the picture's size
  }
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target || !picture) return;
  const bool fresh = target != painted || target->w != painted_width || target->h != painted_height;
  if (fresh) {
    const int factor = std::max(1, std::min(target->w / picture->w, target->h / picture->h));
    view.w = picture->w * factor;
    view.h = picture->h * factor;
    view.x = (target->w - view.w) / 2;
    view.y = (target->h - view.h) / 2;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    painted = target;
    painted_width = target->w;
    painted_height = target->h;
  }
  SDL_Rect place = view;
  SDL_BlitScaled(picture, nullptr, target, &place);
  if (fresh)
    SDL_UpdateWindowSurface(window);
  else
    SDL_UpdateWindowSurfaceRects(window, &place, 1);
}

void clear_window() {
  if (renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return;
  }
  if (SDL_Surface* target = SDL_GetWindowSurface(window)) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
  }
  painted = nullptr;
}

// The pointer in client pixels, from where it is in the window now: the picture's place may
// have changed since the pointer last moved.
void pointer_in_client(int* x, int* y) {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  float fx = static_cast<float>(wx), fy = static_cast<float>(wy);
  if (renderer) {
    SDL_RenderWindowToLogical(renderer, wx, wy, &fx, &fy);
  } else if (view.w && client_width) {
    const float factor = static_cast<float>(view.w / client_width);
    fx = (fx - static_cast<float>(view.x)) / factor;
    fy = (fy - static_cast<float>(view.y)) / factor;
  }
  *x = static_cast<int>(std::floor(fx));
  *y = static_cast<int>(std::floor(fy));
}

#ifdef ZELT_X11
// Another X client may destroy the window. Its DestroyNotify, or the first X error that names
// it, counts as losing it; from then on X errors (of requests SDL still makes for it) are
// ignored, instead of ending the program through Xlib's default handler.
Display* x_display = nullptr;
Window x_window = 0;
XErrorHandler x_errors_before = nullptr;

int x_error(Display* display, XErrorEvent* error) {
  if (window_lost || error->resourceid == x_window) {
    window_lost = true;
    return 0;
  }
  return x_errors_before ? x_errors_before(display, error) : 0;
}

void watch_x_window() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  x_display = info.info.x11.display;
  x_window = info.info.x11.window;
  x_errors_before = XSetErrorHandler(x_error);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool destroys_window(const SDL_SysWMmsg* msg) {
  return msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
         msg->msg.x11.event.xdestroywindow.window == x_window;
}
#endif

// Host callbacks.

void pump();

void present(const uint32_t* pixels, int width, int height) {
  // The client area holds this frame from here on, also for a screenshot taken in the pump.
  ++frames_shown;
  // Input arrives while frames are shown without any message pump (the soundtrack
  // composition): like Windows, keep it queued and keep the window responsive.
  pump();
  if (!window || window_lost || width != client_width || height != client_height) return;
  if (!progress_title.empty()) {
    progress_title.clear();
    SDL_SetWindowTitle(window, demo_title.c_str());
  }
  if (!renderer) {
    present_surface(pixels, width, height);
    return;
  }
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void window_changed(HWND, const char* title, int width, int height, bool visible) {
  if (!visible) {
    if (window) SDL_HideWindow(window);
    return;
  }
  if (!window) {
    choose_scale(width, height);
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window || !open_renderer()) {
      std::fprintf(stderr, "zelt4027: cannot %s: %s\n", window ? "draw into the window" : "open a window",
                   SDL_GetError());
      window_failed = true;
      end_gl_probe();
      PostQuitMessage(2);
      return;
    }
#ifdef ZELT_X11
    watch_x_window();
#endif
  }
  if (window_lost) return;
  if (width != client_width || height != client_height) {
    client_width = width;
    client_height = height;
    if (renderer) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      SDL_RenderSetLogicalSize(renderer, width, height);
      SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    }
    SDL_SetWindowSize(window, width * scale, height * scale);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  demo_title = title;
  SDL_SetWindowTitle(window, progress_title.empty() ? title : progress_title.c_str());
  SDL_ShowWindow(window);
  if (fullscreen) apply_fullscreen();
  clear_window();
}

// Saves the demo's picture on screen (its own pixels, not the scaled window) as
// zelt4027-DATE-TIME-frame-NUMBER.png in $XDG_PICTURES_DIR or the current directory.
void save_screenshot() {
#if !ZELT_PNG
  std::fputs("zelt4027: cannot save the picture: this build has no PNG writer (libpng)\n", stderr);
#else
  int width = 0, height = 0;
  const uint32_t* pixels = winapi_client_pixels(winapi_main_window(), &width, &height);
  if (!pixels || !frames_shown) {
    std::fputs("zelt4027: no picture to save yet\n", stderr);
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char name[64], stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::snprintf(name, sizeof name, "zelt4027-%s-frame-%05d.png", stamp, frames_shown);
  const char* folder = std::getenv("XDG_PICTURES_DIR");
  const std::string path = folder && *folder ? std::string(folder) + "/" + name : std::string(name);
  if (png_file_write(path, pixels, width, height)) {
    std::fprintf(stderr, "zelt4027: saved %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "zelt4027: cannot save %s\n", path.c_str());
  }
#endif
}

UINT virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

// Closing the window, losing it, SIGINT and SIGTERM (which SDL turns into SDL_QUIT) end the
// demo as closing its window does on Windows, and cut short the pause it may be in.
void ask_quit() {
  if (quit_asked) return;
  quit_asked = true;
  winapi_post_close();
}

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: ask_quit(); break;
#ifdef ZELT_X11
    case SDL_SYSWMEVENT:
      if (destroys_window(e.syswm.msg)) window_lost = true;
      break;
#endif
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) ask_quit();
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_inside = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) pointer_inside = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (!e.key.repeat) {
          fullscreen = !fullscreen;
          apply_fullscreen();
        }
        break;
      }
      if (key == SDLK_F12) {
        if (!e.key.repeat) save_screenshot();
        break;
      }
      if (const UINT vk = virtual_key(key)) winapi_post_key(vk, alt);
      break;
    }
    case SDL_MOUSEMOTION: pointer_inside = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
      mouse_buttons = e.type == SDL_MOUSEBUTTONDOWN ? (mouse_buttons | bit) : (mouse_buttons & ~bit);
      break;
    }
    default: break;
  }
}

void pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (window_lost) ask_quit();
}

// The title while the demo fast-forwards: "ZELT4027 - to frame N, 37 %". ASCII: SDL cannot
// set other titles in the C locale. Tenths of a percent where whole ones would stand still
// for minutes.
std::string progress_text(int done, int target) {
  const long long tenths = target > 0 ? 1000LL * done / target : 0;
  char title[96];
  if (target >= 1000000)
    std::snprintf(title, sizeof title, "ZELT4027 - to frame %d, %lld.%lld %%", first_frame, tenths / 10, tenths % 10);
  else
    std::snprintf(title, sizeof title, "ZELT4027 - to frame %d, %lld %%", first_frame, tenths / 10);
  return title;
}

// The frame the fast-forward hands over at; the frames before it are drawn only where a later one
// shows their pixels, so one that ends early first draws the last frames before the one it ends at.
int forward_seen = 1;

// While the demo fast-forwards, the title says how far it got. A request to end (closing or
// losing the window, SIGINT, SIGTERM, ESC) ends the fast-forward and then the demo; other
// input waits in SDL's queue for the frame that hands over, from which on the demo takes it.
void look_at_events(int done, int target) {
  static Uint32 last_look = 0;
  const Uint32 now = SDL_GetTicks();
  if (now - last_look < 20 && done < target) return;
  last_look = now;
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0 ||
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0)
    handle(e);
  SDL_Event keys[256];
  const int n = SDL_PeepEvents(keys, 256, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < n; ++i)
    if (keys[i].key.keysym.sym == SDLK_ESCAPE) ask_quit();
  if (window_lost) ask_quit();
  const std::string title = progress_text(done, target);
  if (window && !window_lost && progress_title != title) SDL_SetWindowTitle(window, title.c_str());
  progress_title = title;
}

bool forward_progress(int done, int target) {
  look_at_events(done, target);
  return parts_unseen_progress(forward_seen, done, forward_progress_frames, quit_asked);
}

DWORD ticks() { return SDL_GetTicks(); }

void sleep(DWORD ms) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    pump();
    const Uint32 gone = SDL_GetTicks() - start;
    if (gone >= ms || quit_asked) return;
    SDL_Delay(std::min<Uint32>(ms - gone, 10));
  }
}

void stop() {
  if (!audio) return;
  SDL_LockAudioDevice(audio);
  sound_data.clear();
  sound_position = 0;
  SDL_UnlockAudioDevice(audio);
}

void play(const WINAPI_SOUND& s) {
  if (!audio || quit_asked) return;  // the demo is ending: no sound starts any more
  SDL_AudioSpec wav_format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(s.image, static_cast<int>(s.image_size));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav_format, &buffer, &length)) {
    stop();
    return;
  }
  const size_t wav_frame_bytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(wav_format.format) / 8) * wav_format.channels;
  const size_t wav_frames = wav_frame_bytes ? length / wav_frame_bytes : 0;
  std::vector<Uint8> converted;
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq,
                                       device_format.format, device_format.channels, device_format.freq);
  if (needed > 0) {
    converted.resize(static_cast<size_t>(length) * cvt.len_mult);
    std::memcpy(converted.data(), buffer, length);
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) == 0) {
      converted.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
      converted.clear();
    }
  } else if (needed == 0) {
    converted.assign(buffer, buffer + length);
  }
  SDL_FreeWAV(buffer);
  // The sample frame to begin with, at the device's rate.
  const size_t frame_bytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(device_format.format) / 8) * device_format.channels;
  const size_t frames = frame_bytes ? converted.size() / frame_bytes : 0;
  const size_t start = wav_frames ? static_cast<size_t>(static_cast<uint64_t>(s.start_frame) * frames / wav_frames) : 0;
  SDL_LockAudioDevice(audio);
  sound_data.swap(converted);
  sound_position = std::min(start, frames) * frame_bytes;
  sound_loop = s.loop;
  SDL_UnlockAudioDevice(audio);
}

bool pointer(int* x, int* y) {
  pointer_in_client(x, y);
  return pointer_inside && window != nullptr;
}

int buttons() { return mouse_buttons; }

void cursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void wait(DWORD ms) { SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<DWORD>(ms, 1000))); }

const WINAPI_HOST sdl_host = {present, window_changed, pump, ticks, sleep, play, stop, pointer, buttons, cursor, wait};

int bad_usage(const std::string& what) {
  std::fprintf(stderr, "zelt4027: %s\n%s", what.c_str(), usage);
  return 2;
}

// Reads the command line: -1 to go on, otherwise the exit code.
int parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--version") {
      std::puts("zelt4027 " ZELT_VERSION);
      return 0;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--no-sound") {
      sound_wanted = false;
    } else if (a == "--scale") {
      char* end = nullptr;
      const long v = i + 1 < argc ? std::strtol(argv[++i], &end, 10) : 0;
      if (!end || *end || v < 1 || v > 32) return bad_usage("--scale needs a whole number from 1 to 32");
      scale = static_cast<int>(v);
    } else if (a == "--renderer") {
      const std::string how = i + 1 < argc ? argv[++i] : "";
      if (how == "auto")
        renderer_wanted = Renderer::automatic;
      else if (how == "software")
        renderer_wanted = Renderer::software;
      else if (how == "accelerated")
        renderer_wanted = Renderer::accelerated;
      else
        return bad_usage("--renderer needs auto, software or accelerated");
    } else if (a == "--start") {
      first_frame = i + 1 < argc ? parts_named_frame(argv[++i]) : 0;
      if (!first_frame)
        return bad_usage(
            "--start needs a frame number from 1, or a part A to E with its cycle's number for a later "
            "cycle (B2)");
    } else {
      return bad_usage("unknown argument " + a);
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = parse(argc, argv); code >= 0) return code;
  if (renderer_wanted == Renderer::automatic) start_gl_probe();
  SDL_SetHint(SDL_HINT_APP_NAME, "ZELT4027");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window surface is the X server's own image, not a texture drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  setenv("SDL_VIDEO_X11_WMCLASS", "ZELT4027", 0);
  if (quietly([] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }) != 0) {
    std::fprintf(stderr, "zelt4027: no display to open a window on (%s)\n", SDL_GetError());
    end_gl_probe();
    return 2;
  }
  // Without a display SDL falls back to drivers that show nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev")) {
    SDL_Quit();
    end_gl_probe();
    std::fputs("zelt4027: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
    return 2;
  }
  open_audio();
  winapi_start(forward_wrap(&sdl_host));
  forward_seen = first_frame;
  forward_start(first_frame, forward_progress);
  if (first_frame > 1) progress_title = progress_text(0, first_frame - 1);
  frames_shown = first_frame - 1;  // numbered as in a run from the start
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  if (audio) SDL_CloseAudioDevice(audio);
  if (window) SDL_DestroyWindow(window);
#ifdef ZELT_X11
  // The errors of tearing down a lost window arrive while the handler is still ours.
  if (x_display) XSync(x_display, False);
#endif
  SDL_Quit();
  return window_failed ? 2 : 0;
}
