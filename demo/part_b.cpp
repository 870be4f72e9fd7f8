/*
 * Draws a scrolling picture one column at a time. Each frame advances the strand phases, paints
 * the rightmost column of a trail image from them, shifts the trail by eight columns and copies it
 * to the screen, where the other layers go on top. The trail and the strand table outlive a
 * showing: init creates the trail when it is null but picks new random strands and a drawing mode
 * each time, and reset frees both.
 */
#include "demo/part_b.h"

#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/overlay.h"
#include "demo/soundtrack.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "gfx/logofly.h"

IMG* part_b_trail = nullptr;
SAMPLE* part_b_strands = nullptr;
int32_t part_b_strands_in_use = part_b_initial_strands;
int32_t part_b_mode = 0;
int32_t part_b_picture_phase = 0;
const IMG* part_b_picture_seen = nullptr;

namespace {

int32_t slot(int k, int s) { return sample_get(part_b_strands, k * part_b_strand_size + s); }

// The rows of a strand's two ends in this frame.
int32_t end_row(int k, int base, int amplitude, int phase) {
  // The product is shifted down by 16 bits: amplitude 40 with a table entry of 32768 moves the row
  // 20 from the base.
  return slot(k, base) + ((slot(k, amplitude) * sine_table[slot(k, phase) & sine_mask]) >> 16);
}

int strands_drawn() {
  // A missing table counts as 0 strands, and the clamp keeps slot() inside the table if it holds
  // fewer strands than are in use.
  const int table = part_b_strands ? part_b_strands->count / part_b_strand_size : 0;
  return part_b_strands_in_use < table ? part_b_strands_in_use : table;
}

}  // namespace

void part_b_reset() {
  if (part_b_trail) img_free(&part_b_trail);
  if (part_b_strands) sample_free(&part_b_strands);
  part_b_strands_in_use = part_b_initial_strands;
  part_b_mode = 0;
  part_b_picture_phase = 0;
  part_b_picture_seen = nullptr;
}

void part_b_strands_init() {
  if (!part_b_strands) part_b_strands = sample_new();
  sample_resize(part_b_strands, part_b_strand_slots * part_b_strand_size);
  const int h = state_screen_height;
  for (int k = part_b_strand_slots - 1; k >= 0; k--) {
    int32_t v[part_b_strand_size];
    v[0] = rnd() & sine_mask;
    v[1] = rnd() % 50 - 25;
    v[2] = (rnd() % h) / 4;
    v[3] = rnd() % 32 - 16;  // never read
    v[4] = rnd() & 0xFFFFFF;
    v[5] = rnd() % h;
    v[6] = rnd() & sine_mask;
    v[7] = rnd() % 40 - 20;
    v[8] = (rnd() % h) / 8;
    v[9] = rnd() % 32 - 16;  // never read
    v[10] = rnd() & 0xFFFFFF;
    // The second base lies within 64 rows of the first, so it can fall off the screen; v[5] must
    // be set before this.
    v[11] = v[5] + rnd() % 129 - 64;
    for (int s = 0; s < part_b_strand_size; s++) sample_set(part_b_strands, k * part_b_strand_size + s, v[s]);
  }
  // All 64 records are filled, but just these 16 to 31 are stepped and drawn.
  part_b_strands_in_use = rnd() % 16 + 16;
  part_b_mode = rnd() & 1;
}

void part_b_strands_step() {
  const int n = strands_drawn();
  for (int k = 0; k < n; k++) {
    const int base = k * part_b_strand_size;
    // Speeds can be negative and the mask wraps both ways: phase 5 with speed -25 gives -20, which
    // becomes sine_mask + 1 - 20.
    sample_set(part_b_strands, base + part_b_phase_1, (slot(k, part_b_phase_1) + slot(k, part_b_speed_1)) & sine_mask);
    sample_set(part_b_strands, base + part_b_phase_2, (slot(k, part_b_phase_2) + slot(k, part_b_speed_2)) & sine_mask);
  }
}

void part_b_draw_column() {
  const int x = state_screen_width - 1;
  imgfx_vline(part_b_trail, x, 0, state_screen_height - 1, state_switches.white_on ? 0xFFFFFFu : 0u);
  const int n = strands_drawn();
  for (int k = 0; k < n; k++) {
    const int y1 = end_row(k, part_b_base_1, part_b_amplitude_1, part_b_phase_1);
    const int y2 = end_row(k, part_b_base_2, part_b_amplitude_2, part_b_phase_2);
    imgfx_shade_line(part_b_trail, x, y1, static_cast<uint32_t>(slot(k, part_b_colour_1)), x, y2,
                     static_cast<uint32_t>(slot(k, part_b_colour_2)));
  }
}

void part_b_draw_column_add() {
  const int x = state_screen_width - 1;
  imgfx_vline(part_b_trail, x, 0, state_screen_height - 1, 0);
  const int n = strands_drawn();
  for (int k = 0; k < n; k++) {
    const int y1 = end_row(k, part_b_base_1, part_b_amplitude_1, part_b_phase_1);
    const int y2 = end_row(k, part_b_base_2, part_b_amplitude_2, part_b_phase_2);
    // Quarters each channel; the mask drops the bits that slid in from the channel above. 0xFF8040
    // becomes 0x3F2010, and four full strands sum to 0xFC without a carry.
    const uint32_t c1 = static_cast<uint32_t>(slot(k, part_b_colour_1) >> 2) & 0x3F3F3F;
    const uint32_t c2 = static_cast<uint32_t>(slot(k, part_b_colour_2) >> 2) & 0x3F3F3F;
    imgfx_shade_line_add(part_b_trail, x, y1, c1, x, y2, c2);
  }
}

void part_b_shift_trail() {
  constexpr int step = 8;
  const int last = state_screen_width - 1;
  imgfx_shift(part_b_trail, step, 0);
  // Repeats the newest column over the seven to its left, 248..254 at a width of 256, so that one
  // drawn column fills the whole step.
  for (int x = state_screen_width - step; x < last; x++)
    img_copy_rect(part_b_trail, part_b_trail, last, 0, x, 0, 1, state_screen_height);
}

void part_b_draw_picture() {
  IMG* p = state_objects.logo_picture;
  // The first call that finds a picture records it and draws nothing; later calls just test the
  // marker for null.
  if (!part_b_picture_seen) {
    part_b_picture_seen = p;
    return;
  }
  if (!p) return;
  p->x = (state_screen_width - p->width) / 2;
  p->y = (state_screen_height - p->height) / 2 + ((sine_table[part_b_picture_phase & sine_mask] * 128) >> 16);
  img_draw(p, state_objects.screen);
}

void part_b_init() {
  // A step of 0x40..0x7F copied into all three channels, such as 0x505050.
  state_switches.fade_step = static_cast<uint32_t>((rnd() & 0x3F) + 0x40) * 0x010101u;
  if (!part_b_trail) {
    part_b_trail = img_new();
    img_resize(part_b_trail, state_screen_width, state_screen_height);
    img_mark_canvas(part_b_trail);
  }
  part_b_strands_init();
  overlay_scroller_init();
  overlay_rasters_init();
  if (state_objects.logo) {
    state_objects.logo->x = 0;
    state_objects.logo->y = 32;
  }
  soundtrack_restart();
}

void part_b_exit() {}

void part_b_frame(int) {
  part_b_strands_step();
  if (part_b_mode == 1) {
    part_b_draw_column();
  } else {
    part_b_draw_column_add();
  }
  // The shift has to follow the column drawing. The later layers go to the screen copy, so they
  // leave no marks in the trail.
  part_b_shift_trail();
  img_copy(part_b_trail, state_objects.screen);
  if (state_switches.scroller_on) overlay_scroller_draw();
  part_b_picture_phase = (part_b_picture_phase + 20) & sine_mask;
  part_b_draw_picture();
  overlay_pointer();
  overlay_draw_fps();
  logofly_draw(state_objects.logo);
  logofly_step(state_objects.logo);
}
