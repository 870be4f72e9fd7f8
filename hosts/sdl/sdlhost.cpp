// zelt4027: the demo as a native program, on the Win32 stand-in over SDL2. Here the back end's
// callbacks hand over to the program's parts, and main() runs the demo.
#include "hosts/sdl/sdlhost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "demo/demo.h"
#include "hosts/jump/jump.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_glprobe.h"
#include "hosts/sdl/sdl_input.h"
#include "hosts/sdl/sdl_options.h"
#include "hosts/sdl/sdl_settings.h"
#include "hosts/sdl/sdl_video.h"
#include "platform/winmain.h"
#include "winapi/pace.h"

namespace {

SDLHOST sdl = {};

void pump() {
  sdl_input_pump(&sdl);
  sdl.pumped = true;
}

void present(const uint32_t* pixels, int width, int height) {
  // The client area holds this frame from here on, also for a screenshot taken in the pump.
  ++sdl.frames_shown;
  // Input arrives while frames are shown without any message pump (the soundtrack
  // composition): like Windows, keep it queued and keep the window responsive.
  if (!sdl.pumped) sdl_input_pump(&sdl);
  sdl.pumped = false;
  if (pace_shows()) sdl_video_present(&sdl, pixels, width, height);
}

void window(HWND, const char* title, int width, int height, bool visible) {
  sdl_video_window(&sdl, title, width, height, visible);
}

// Real time in milliseconds, for the paced clock.
double real_ms() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

DWORD ticks() { return pace_ticks(); }

// One wait until the sleep's end, unless input comes first.
void sleep(DWORD ms) {
  const double end = pace_sleep(ms);
  for (double left = end - real_ms(); left > 0 && !sdl.quit_asked; left = end - real_ms())
    if (sdl_input_wait(left)) pump();
}

// A sound played late begins where the timeline is.
void play(const WINAPI_SOUND& s) {
  WINAPI_SOUND now = s;
  now.start_frame = pace_sound_start(s);
  sdl_audio_play(&sdl, now);
}

void stop() { sdl_audio_stop(&sdl); }

bool pointer(int* x, int* y) {
  sdl_video_pointer(&sdl, x, y);
  return sdl.pointer_inside && sdl.window != nullptr;
}

int buttons() { return sdl.mouse_buttons; }

void cursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

// The pause loop's wait is no part of the timeline. A frame left unseen while the clock caught
// up is shown first: the client area still holds it.
void wait(DWORD ms) {
  int width = 0, height = 0;
  if (pace_owes_frame())
    if (const uint32_t* pixels = winapi_client_pixels(winapi_main_window(), &width, &height))
      sdl_video_present(&sdl, pixels, width, height);
  const double since = real_ms();
  sdl_input_wait(ms);
  pace_unpaced(real_ms() - since);
}

const WINAPI_HOST sdl_host = {present, window, pump, ticks, sleep, play, stop, pointer, buttons, cursor, wait};

// The title while the demo jumps: "ZELT4027 - to frame N, 37 %". ASCII: SDL cannot set other
// titles in the C locale. Tenths of a percent where whole ones would stand still for minutes.
std::string progress_text(int done, int target) {
  const long long tenths = target > 0 ? 1000LL * done / target : 0;
  char title[96];
  if (target >= 1000000)
    std::snprintf(title, sizeof title, "ZELT4027 - to frame %d, %lld.%lld %%", sdl.first_frame, tenths / 10,
                  tenths % 10);
  else
    std::snprintf(title, sizeof title, "ZELT4027 - to frame %d, %lld %%", sdl.first_frame, tenths / 10);
  return title;
}

// While the demo jumps, the title says how far it got, and a request to end ends the jump and
// then the demo.
bool jump_progress(int done, int target) {
  static Uint32 last_look = 0;
  const Uint32 now = SDL_GetTicks();
  if (now - last_look >= 20 || done >= target) {
    last_look = now;
    sdl_input_during_jump(&sdl);
    sdl_video_progress(&sdl, progress_text(done, target), done, target);
  }
  return sdl.quit_asked;
}

// Why no window can open: the displays the environment names cannot be opened, or it names none.
std::string no_display() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(variable); value && *value)
      named += std::string(named.empty() ? "" : " nor ") + value + " (" + variable + ")";
  if (named.empty()) return "no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
  return "cannot open the display " + named;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = sdl_options_parse(&sdl, argc, argv); code >= 0) return code;
  if (sdl.renderer_wanted == SDLHOST_RENDERER::automatic) sdl_glprobe_start(&sdl);
  SDL_SetHint(SDL_HINT_APP_NAME, "ZELT4027");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window surface is the X server's own image, not a texture drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  setenv("SDL_VIDEO_X11_WMCLASS", "ZELT4027", 0);
  // Without a display SDL fails, or falls back to drivers that show nothing.
  const bool opened = quietly([] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }) == 0;
  const char* driver = opened ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev")) {
    std::fprintf(stderr, "zelt4027: %s\n", no_display().c_str());
    if (opened) SDL_Quit();
    sdl_glprobe_end(&sdl);
    return 2;
  }
  sdl_settings_load(&sdl);
  sdl_audio_open(&sdl);
  pace_start(real_ms);
  jump_install(&sdl_host);
  jump_start(sdl.first_frame, {jump_progress, nullptr});
  if (sdl.first_frame > 1) sdl.progress_title = progress_text(0, sdl.first_frame - 1);
  sdl.frames_shown = sdl.first_frame - 1;  // numbered as in a run from the start
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  sdl_settings_save(&sdl);
  sdl_audio_close(&sdl);
  sdl_video_close(&sdl);
  SDL_Quit();
  return sdl.window_failed ? 2 : 0;
}
