/*
 * Animates one to four point chains and at times rolls the whole picture. Init builds the four
 * chains and the scratch image once, then gives every chain new random values and fixed steps on
 * each showing. The frame function steps and draws the active chains and rolls the screen before
 * the scroller and logo are drawn, so those are not rolled with it.
 */
#include "demo/part_e.h"

#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/overlay.h"
#include "demo/soundtrack.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "gfx/logofly.h"
#include "gfx/sineline.h"

LIST* part_e_lines = nullptr;
int part_e_active = part_e_initial_active;
IMG* part_e_scratch = nullptr;

namespace {

constexpr int line_count = 4;

SINELINE* line(int i) { return static_cast<SINELINE*>(list_get(part_e_lines, i)); }

}  // namespace

void part_e_reset() {
  if (part_e_lines) {
    // The list holds bare pointers, so the chains are freed before the list itself.
    for (int i = 0; i < part_e_lines->count; i++) {
      SINELINE* s = line(i);
      if (s) sineline_free(&s);
    }
    list_free(&part_e_lines);
  }
  if (part_e_scratch) img_free(&part_e_scratch);
  part_e_active = part_e_initial_active;
}

void part_e_init() {
  if (!part_e_lines) {
    part_e_lines = list_new();
    for (int i = 0; i < line_count; i++) list_push(part_e_lines, sineline_new());
  }
  const int lines = part_e_lines ? part_e_lines->count : 0;
  for (int i = lines - 1; i >= 0; i--) {
    SINELINE* s = line(i);
    sineline_set_count(s, state_screen_width / 2);
    sineline_randomise(s);
    // Picked before the null test, so a missing chain uses up the same random number.
    const int32_t colour = sample_get(state_objects.hue_palette, rnd() % 1536);
    if (!s) continue;
    // Set after sineline_randomise, so these steps replace any it chose.
    const int x_steps[3] = {5, 11, 17};
    const int y_steps[3] = {7, 13, 19};
    for (int w = 0; w < 3; w++) {
      s->point_step[w].x = x_steps[w];
      s->point_step[w].y = y_steps[w];
    }
    s->size.x = state_screen_width;
    s->size.y = state_screen_height;
    s->colour = static_cast<uint32_t>(colour);
  }
  part_e_active = rnd() % 4 + 1;
  if (!part_e_scratch) {
    part_e_scratch = img_new();
    img_resize(part_e_scratch, state_screen_width, state_screen_height);
    img_mark_canvas(part_e_scratch);
  }
  state_switches.white_on = static_cast<unsigned char>(rnd() & 1);
  overlay_scroller_init();
  overlay_bars_init();
  soundtrack_restart();
}

void part_e_frame(int left) {
  if (state_switches.rasters_on) overlay_rasters_draw();
  for (int i = part_e_active - 1; i >= 0; i--) {
    sineline_step(line(i));
    sineline_draw_ellipses(line(i), state_objects.screen);
  }
  // The screen rolls in the part's last eight frames.
  if ((left & 0xF8) == 0) {
    // The mask tests bits 3 to 7, so with 1000 frames this runs for left 775..768, 519..512,
    // 263..256 and 7..1. Each offset is one of -16, -8, 0, 8 and 16.
    const int dy = (rnd() % 5) * 8 - 16;
    const int dx = (rnd() % 5) * 8 - 16;
    imgfx_roll(state_objects.screen, part_e_scratch, dx, dy);
  }
  if (state_switches.scroller_on) overlay_scroller_draw();
  overlay_pointer();
  overlay_draw_fps();
  logofly_draw(state_objects.logo);
  logofly_step(state_objects.logo);
}
