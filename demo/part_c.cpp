/*
 * Paints the screen from sums of sine waves looked up in a colour palette. One routine,
 * fill_colours, makes two colour rows per call: for the curtain they are the two ends of each
 * column's gradient, for the bands they are added together and poured into a small canvas. That
 * canvas is cut to each letter's shape and drawn four times a frame. Init allocates the buffers
 * and tints the font sheet, and exit frees and tints back, so the two must be called in pairs.
 */
#include "demo/part_c.h"

#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/overlay.h"
#include "demo/soundtrack.h"
#include "demo/state.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "gfx/logofly.h"
#include "gfx/raster.h"
#include "gfx/rgb888.h"

SAMPLE* part_c_top = nullptr;
SAMPLE* part_c_bottom = nullptr;
PART_C_WAVE part_c_curtain_waves[4] = {};
SAMPLE* part_c_band_a = nullptr;
SAMPLE* part_c_band_b = nullptr;
PART_C_WAVE part_c_band_waves[4] = {};
RASTER* part_c_band_raster = nullptr;
IMG* part_c_canvas = nullptr;
int32_t part_c_bounce_phase = 0;

namespace {

constexpr int32_t wave_amplitude = 192;
constexpr int32_t bounce_step = 20;
constexpr int32_t bounce_spacing = -80;
constexpr int32_t bounce_amplitude = 128;
constexpr int letter_width = 64;
constexpr int letter_height = 128;

IMG* font_sheet() { return state_objects.bitmap_pen ? state_objects.bitmap_pen->picture : nullptr; }

// Random phase, frame step (rnd mod frame_mod) - frame_mod / 2 and step (rnd mod step_mod) - step_mod / 2.
void randomise(PART_C_WAVE& w, int frame_mod, int step_mod) {
  w.phase = rnd() & 1023;
  // Subtracting half the modulus lets waves run either way: 24 gives steps of -12..11.
  w.frame_step = rnd() % frame_mod - frame_mod / 2;
  w.step = rnd() % step_mod - step_mod / 2;
}

// Fills a and b over n entries from two pairs of waves, shifting the wave sums by
// shift_a and shift_b, then advances the stored phases by their frame steps.
void fill_colours(SAMPLE* a, SAMPLE* b, PART_C_WAVE* w, int n, int shift_a, int shift_b) {
  // Running copies move along the row, so the stored phases change once per call, at the end.
  int32_t p[4];
  for (int k = 0; k < 4; k++) p[k] = w[k].phase;
  for (int i = 0; i < n; i++) {
    const int32_t sa = wave_amplitude * sine_table[p[0] & 1023] + wave_amplitude * sine_table[p[1] & 1023];
    const int32_t sb = wave_amplitude * sine_table[p[2] & 1023] + wave_amplitude * sine_table[p[3] & 1023];
    // Table entries 4096 and 0 sum to 786432; shifted by 13 that is 96, giving palette index 480,
    // while a shift of 11 gives 384 + 384 = 768. A smaller shift therefore sweeps more of the
    // palette.
    sample_set(a, i, static_cast<int32_t>(part_c_pal((sa >> shift_a) + 384)));
    sample_set(b, i, static_cast<int32_t>(part_c_pal((sb >> shift_b) + 384)));
    for (int k = 0; k < 4; k++) p[k] = (p[k] + w[k].step) & 1023;
  }
  // A second call in the same frame would double the speed of the flow.
  for (int k = 0; k < 4; k++) w[k].phase = (w[k].phase + w[k].frame_step) & 1023;
}

}  // namespace

uint32_t part_c_pal(int32_t v) {
  // The C++ remainder keeps the sign of v, hence the second step: -100 stays -100, then becomes
  // 1436.
  return static_cast<uint32_t>(sample_get(state_objects.hue_palette, ((v % 1536) + 1536) % 1536));
}

void part_c_curtain() {
  fill_colours(part_c_top, part_c_bottom, part_c_curtain_waves, state_screen_width, 13, 13);
  uint32_t top[state_screen_width], bottom[state_screen_width];
  for (int x = 0; x < state_screen_width; x++) {
    top[x] = static_cast<uint32_t>(sample_get(part_c_top, x));
    bottom[x] = static_cast<uint32_t>(sample_get(part_c_bottom, x));
  }
  imgfx_shade_columns(state_objects.screen, 0, 0, top, state_screen_height - 1, bottom, state_screen_width);
}

void part_c_bands() { fill_colours(part_c_band_a, part_c_band_b, part_c_band_waves, letter_height, 11, 10); }

void part_c_fill() {
  RASTER* r = part_c_band_raster;
  if (!r || !r->colours) return;
  for (int row = letter_height - 1; row >= 0; row--) {
    // Rows past the raster's own count are skipped, so a shorter raster is not overrun.
    if (row >= r->count) continue;
    const uint32_t a = static_cast<uint32_t>(sample_get(part_c_band_a, row));
    const uint32_t b = static_cast<uint32_t>(sample_get(part_c_band_b, row));
    r->colours[row] = rgb_add(rgb_add(a, b), 0xD0C0E0);
  }
  raster_draw(r, part_c_canvas);
}

void part_c_letters() {
  for (int k = 3; k >= 0; k--) {
    // The AND below leaves just the letter's shape in the canvas, so the bands are filled in again
    // for each letter.
    part_c_fill();
    img_and(state_objects.letter_images[k], part_c_canvas);
    if (!part_c_canvas) continue;
    // Multiplying before dividing spreads the letters from edge to edge: 0, 64, 128 and 192 at a
    // width of 256.
    part_c_canvas->x = (state_screen_width - letter_width) * k / 3;
    // Each letter lags its left neighbour by 80 entries: phase 100 with k = 3 gives -140, which
    // the mask turns into 372. Masking with 511 uses the lower half of the 0..1023 phase range.
    part_c_canvas->y = (state_screen_height - letter_height) / 2 -
                       ((sine_table[(part_c_bounce_phase + k * bounce_spacing) & 511] * bounce_amplitude) >> 16);
    img_draw(part_c_canvas, state_objects.screen);
  }
}

void part_c_reset() { part_c_bounce_phase = 0; }

void part_c_init() {
  state_switches.fade_step = static_cast<uint32_t>((rnd() & 0x3F) + 0x40) * 0x010101u;
  IMG* sheet = font_sheet();
  // Black pixels come out of the tint as 0x000030, which the replace turns back into black.
  img_add_colour(sheet, 0x000030);
  img_sub_colour(sheet, 0x302000);
  img_replace_colour(sheet, 0x000030, 0);
  overlay_rasters_init();

  part_c_canvas = img_new();
  img_resize(part_c_canvas, letter_width, letter_height);
  img_mark_canvas(part_c_canvas);
  part_c_band_a = sample_new();
  sample_resize(part_c_band_a, letter_height);
  part_c_band_b = sample_new();
  sample_resize(part_c_band_b, letter_height);
  part_c_band_raster = raster_new();
  raster_resize(part_c_band_raster, letter_height);
  randomise(part_c_band_waves[0], 24, 6);
  randomise(part_c_band_waves[1], 20, 8);
  randomise(part_c_band_waves[2], 16, 10);
  randomise(part_c_band_waves[3], 32, 12);

  part_c_top = sample_new();
  sample_resize(part_c_top, state_screen_width);
  part_c_bottom = sample_new();
  sample_resize(part_c_bottom, state_screen_width);
  randomise(part_c_curtain_waves[0], 32, 8);
  randomise(part_c_curtain_waves[1], 32, 10);
  randomise(part_c_curtain_waves[2], 32, 12);
  randomise(part_c_curtain_waves[3], 32, 12);

  if (state_objects.logo) {
    state_objects.logo->x = 192;
    state_objects.logo->y = 240;
    state_objects.logo->phase_speed = 20;
    state_objects.logo->spacing = 100;
    state_objects.logo->amplitude = 32;
  }
  overlay_scroller_init();
  soundtrack_restart();
}

void part_c_exit() {
  IMG* sheet = font_sheet();
  // Moves the sheet's colours back; here black ends as 0x302000 and is replaced by 0.
  img_sub_colour(sheet, 0x000030);
  img_add_colour(sheet, 0x302000);
  img_replace_colour(sheet, 0x302000, 0);
  sample_free(&part_c_top);
  sample_free(&part_c_bottom);
  sample_free(&part_c_band_a);
  sample_free(&part_c_band_b);
  raster_free(&part_c_band_raster);
  img_free(&part_c_canvas);
  overlay_scroller_exit();
}

void part_c_frame(int) {
  if (state_switches.rasters_on) overlay_rasters_draw();
  part_c_curtain();
  part_c_bands();
  part_c_fill();
  if (state_switches.scroller_on) overlay_scroller_draw();
  overlay_pointer();
  // 1024 is a multiple of the 512 entries the letters use, so this wrap causes no jump.
  part_c_bounce_phase = (part_c_bounce_phase + bounce_step) & 1023;
  part_c_letters();
  overlay_draw_fps();
  logofly_draw(state_objects.logo);
  logofly_step(state_objects.logo);
}
