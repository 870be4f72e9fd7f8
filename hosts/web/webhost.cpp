// zelt4027 in a web page: the demo on the Win32 stand-in over the page's canvas, keys,
// pointer and WebAudio. The page's side of each call is window.zelt (hosts/web/page.js).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "demo/demo.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "hosts/jump/jump.h"
#include "platform/fps.h"
#include "platform/winmain.h"
#include "winapi/host.h"
#include "winapi/pace.h"

namespace {

// The page's side.

// A frame: its pixels, or null for one that is counted but not drawn (the clock catches up).
// `tick`: the page's clock, which the paced ticks follow, when the picture is handed over or
// the sound begins; the page keeps the music in step with the picture by it.
EM_JS(void, page_present, (const uint8_t* rgba, int width, int height, double tick),
      { zelt.present(rgba ? HEAPU8.subarray(rgba, rgba + width * height * 4) : null, width, height, tick); });
EM_JS(void, page_draw, (const uint8_t* rgba, int width, int height),
      { zelt.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, page_window, (int width, int height, bool visible), { zelt.window(width, height, visible); });
EM_JS(int, page_next_key, (), { return zelt.nextKey(); });
EM_JS(bool, page_key_waiting, (), { return zelt.keyWaiting(); });
EM_JS(bool, page_pointer, (int* x, int* y), {
  const p = zelt.pointer;
  HEAP32[x >> 2] = p.x;
  HEAP32[y >> 2] = p.y;
  return p.over;
});
EM_JS(int, page_buttons, (), { return zelt.pointer.buttons; });
EM_JS(void, page_cursor, (bool shown), { zelt.cursor(shown); });
EM_JS(void, page_play,
      (const unsigned char* data, size_t bytes, int bits, int channels, int rate, bool loop, size_t start_frame,
       double tick),
      { zelt.play(HEAPU8.slice(data, data + bytes), bits, channels, rate, loop, start_frame, tick); });
EM_JS(void, page_stop, (), { zelt.stop(); });
EM_JS(void, page_ended, (), { zelt.ended(); });
// The part runs begun and the demo's switches, for the readout and the controls.
EM_JS(void, page_state, (int runs, int switches), { zelt.state(runs, switches); });
// The page's clock in milliseconds: it stands still while the page holds the demo (a hidden
// tab, a start without motion), until the promise of released() resolves.
EM_JS(double, page_clock, (), { return zelt.clock(); });
EM_JS(bool, page_held, (), { return zelt.held(); });
EM_ASYNC_JS(void, page_released, (), { await zelt.released(); });
// The timeline's marks: a stretch of shown frames from `first`, named by a part's letter (0: the start-up).
EM_JS(void, page_part, (int letter, int first, int frames), { zelt.part(letter, first, frames); });
// The page's address after '#', as far as it fits in `size` bytes with its terminating zero.
EM_JS(void, page_fragment, (char* text, int size), {
  const fragment = location.hash.slice(1);
  let n = 0;
  for (; n < size - 1 && n < fragment.length; n++) HEAPU8[text + n] = fragment.charCodeAt(n) & 0xFF;
  HEAPU8[text + n] = 0;
});
// The page says where it jumps to (0: the fragment names no moment) and gets the thread until
// it has painted that, before the fast-forward keeps it for a while.
EM_ASYNC_JS(void, page_jumping, (int frame), {
  zelt.jumping(frame);
  await zelt.painted();
});
// How far the fast-forward has got; true: the page cancelled the jump.
EM_JS(bool, page_progress, (int done), { return zelt.progress(done); });

// The page paints and takes input only while the demo sleeps. Work that goes on longer
// than this without a sleep (frames shown back to back, a pause loop) hands it over briefly.
constexpr double busy_ms = 25;
double last_yield = 0;  // when the page last had the thread

void let_page_run() {
  if (page_held()) {
    page_released();
  } else {
    if (emscripten_get_now() - last_yield < busy_ms) return;
    emscripten_sleep(0);
  }
  last_yield = emscripten_get_now();
}

// The switches as the page's controls list them: bit 0 key 1, then 4, 5, 6, 8, B, G, F, W, O, P.
int switches() {
  const STATE_SWITCHES& d = state_switches;
  const FPS* fps = state_objects.fps;
  const bool slow = fps && fps->target == 25, fast = fps && fps->target == 50;
  const unsigned char on[] = {d.scroller_on, d.rasters_on, slow,       fast,    d.fps_shown, d.blur_on,
                              d.glare_on,    d.fade_on,    d.white_on, d.muted, d.paused};
  int bits = 0;
  for (size_t i = 0; i < sizeof on; i++) bits |= (on[i] & 1) << i;
  return bits;
}

std::vector<uint8_t> rgba;  // the picture in the canvas's byte order: red, green, blue, opaque

const uint8_t* to_rgba(const uint32_t* pixels, int width, int height) {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size() / 4; ++i) {
    const uint32_t p = pixels[i];
    rgba[4 * i] = static_cast<uint8_t>(p >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(p);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba.data();
}

// A frame counted unseen while the clock catches up is not converted.
void present(const uint32_t* pixels, int width, int height) {
  const uint8_t* picture = pace_shows() ? to_rgba(pixels, width, height) : nullptr;
  page_state(parts_begun, switches());
  page_present(picture, width, height, page_clock());
  let_page_run();
}

void window(HWND, const char*, int width, int height, bool visible) { page_window(width, height, visible); }

void pump() {
  // Key codes from the page are the virtual-key codes; bit 8 says Alt was held.
  while (const int key = page_next_key()) winapi_post_key(static_cast<UINT>(key & 0xFF), (key & 0x100) != 0);
  let_page_run();
}

DWORD ticks() { return pace_ticks(); }

// Timers fire in whole milliseconds, and late, the more so on a busy machine, and some engines
// by a few milliseconds now and then: a sleep asks for the whole milliseconds left less the
// most the timers overran of late (taken quickly, let go slowly), and waits out the rest; it
// holds back at most half a frame, so the page keeps the thread for the rest.
constexpr double most_late = 10;
double overrun = 0;

void sleep(DWORD ms) {
  const double end = pace_sleep(ms);
  for (double now = page_clock(); now < end; now = page_clock()) {
    if (page_held()) {
      page_released();
      continue;
    }
    const double whole = std::floor(end - now - overrun);
    if (whole < 1) continue;
    emscripten_sleep(static_cast<unsigned>(whole));
    const double late = page_clock() - now - whole;
    overrun = std::clamp(overrun + (late - overrun) / (late > overrun ? 2 : 64), 0.0, most_late);
  }
  last_yield = emscripten_get_now();
}

void play(const WINAPI_SOUND& s) {
  page_play(s.data, s.data_size, s.bits, s.channels, s.rate, s.loop, pace_sound_start(s), page_clock());
}

void stop() { page_stop(); }

bool pointer(int* x, int* y) { return page_pointer(x, y); }

int buttons() { return page_buttons(); }

void cursor(bool shown) { page_cursor(shown); }

// The pause loop waits here, in short sleeps, until the page has a key for the demo.
// The time it waits is no part of the timeline. A frame left unseen while the clock caught up
// is drawn first: the client area still holds it.
void wait(DWORD ms) {
  int width = 0, height = 0;
  if (pace_owes_frame())
    if (const uint32_t* pixels = winapi_client_pixels(winapi_main_window(), &width, &height))
      page_draw(to_rgba(pixels, width, height), width, height);
  page_state(parts_begun, switches());
  const double end = emscripten_get_now() + ms, since = page_clock();
  for (double left = ms; left > 0 && !page_key_waiting(); left = end - emscripten_get_now())
    emscripten_sleep(static_cast<unsigned>(std::ceil(std::min(left, 10.0))));
  pace_unpaced(page_clock() - since);
  last_yield = emscripten_get_now();
}

const WINAPI_HOST web_host = {present, window, pump, ticks, sleep, play, stop, pointer, buttons, cursor, wait};

// The jump runs in slices of about this much work; between them the page has the thread,
// shows the progress and may cancel the jump.
constexpr double slice_ms = 50;

bool jump_progress(int done, int target) {
  if (emscripten_get_now() - last_yield < slice_ms && done < target) return false;
  emscripten_sleep(0);
  last_yield = emscripten_get_now();
  return page_progress(done);
}

// The page numbers the frames on from where a cancelled jump ends.
void jump_ended(int done) { page_progress(done); }

// The shown frame that the page's address asks for: "#D", "#B2", "#2600" or "#frame=2600"; 1: none.
int asked_frame() {
  char fragment[32];
  page_fragment(fragment, sizeof fragment);
  if (!fragment[0]) return 1;
  const char* text = std::strncmp(fragment, "frame=", 6) == 0 ? fragment + 6 : fragment;
  const int frame = parts_named_frame(text);
  page_jumping(frame);
  return std::max(frame, 1);
}

}  // namespace

int main() {
  page_part(0, parts_startup_span.first, parts_startup_span.count);
  for (int i = 0; i < parts_count; i++) {
    const PARTS_SPAN span = parts_span(i);
    page_part(parts_table[i].name[0], span.first, span.count);
  }
  pace_start(page_clock);
  jump_install(&web_host);
  last_yield = emscripten_get_now();
  jump_start(asked_frame(), {jump_progress, jump_ended});
  winmain_register(GetModuleHandleA(nullptr));
  demo_main();
  page_ended();
  return 0;
}
