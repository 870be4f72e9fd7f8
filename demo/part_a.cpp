/*
 * Draws a random swarm of icons and a trail of one icon along sine paths, framed by the shared
 * layers. part_a_init makes the paths and the trail's working copy, part_a_frame steps and draws
 * them, and part_a_exit frees them. The swarm is drawn from rnd afresh on each frame, while the
 * trail follows from the frame counter and the paths. Init also picks the fade mode that
 * frame_composite acts on.
 */
#include "demo/part_a.h"

#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "core/wrap.h"
#include "demo/overlay.h"
#include "demo/soundtrack.h"
#include "demo/state.h"
#include "gfx/lfont.h"
#include "gfx/logofly.h"
#include "gfx/obj2d.h"
#include "gfx/raster.h"
#include "gfx/sineline.h"
#include "gfx/vec2d.h"
#include "platform/fps.h"

SINELINE* part_a_position_path = nullptr;
SINELINE* part_a_size_path = nullptr;
// Borrowed from the icon pen's glyph list, so it must not be freed here; the clone is owned by
// this part.
OBJ2D* part_a_trail_icon = nullptr;
OBJ2D* part_a_trail_clone = nullptr;
int part_a_swarm_index = 0;
RASTER* part_a_spare_raster = nullptr;

namespace {

const LIST* icon_list() { return state_objects.icon_pen ? state_objects.icon_pen->glyphs : nullptr; }

// rnd() mod the number of icons; the draw is made even when there are none.
int random_icon() {
  const int r = rnd();
  const LIST* icons = icon_list();
  return (icons && icons->count > 0) ? r % icons->count : 0;
}

// ((f + i) * 64) mod 1536 without overflow: the product leaves 32 bits after about
// 2^25 frames, which would make the index negative and the copies black.
int32_t palette_index(int32_t f, int32_t i) {
  // 24 steps of 64 make up the 1536 palette entries: a sum of 25 gives 64. The remainder takes the
  // sign of the sum, so -1 is lifted to 23 and gives 1472.
  int32_t r = wrap_add(f, i) % 24;
  if (r < 0) r += 24;
  return r * 64;
}

}  // namespace

void part_a_init() {
  part_a_spare_raster = raster_new();
  raster_resize(part_a_spare_raster, state_screen_height);
  // Nine draws for the phases and steps of a raster wave that nothing shows.
  for (int i = 0; i < 9; i++) rnd();

  part_a_position_path = sineline_new();
  part_a_size_path = sineline_new();
  sineline_set_count(part_a_position_path, state_screen_width / 2);
  sineline_set_count(part_a_size_path, state_screen_width / 2);
  sineline_randomise(part_a_position_path);
  sineline_randomise(part_a_size_path);
  // Set after the randomise calls so that these steps stand whatever those chose. The size path
  // needs x alone, as the trail reads no y from it.
  if (SINELINE* p = part_a_position_path) {
    const int steps[3] = {48, 24, 32};
    for (int w = 0; w < 3; w++) {
      p->point_step[w].x = steps[w];
      p->point_step[w].y = steps[w];
    }
  }
  if (SINELINE* s = part_a_size_path) {
    const int steps[3] = {16, 24, 32};
    for (int w = 0; w < 3; w++) s->point_step[w].x = steps[w];
  }

  part_a_trail_icon = static_cast<OBJ2D*>(list_get(icon_list(), random_icon()));
  part_a_trail_clone = obj2d_clone(part_a_trail_icon);

  overlay_rasters_init();

  // A grey from 0x202020 to 0x5F5F5F; each channel stays below 256, so nothing carries into the
  // next.
  state_switches.fade_step = static_cast<uint32_t>((rnd() & 0x3F) + 0x20) * 0x010101u;
  // Either the screen is cleared to white between frames, or it is darkened step by step so that
  // old pictures linger.
  if (rnd() & 1) {
    state_switches.white_on = 1;
    state_switches.fade_on = 0;
  } else {
    state_switches.white_on = 0;
    state_switches.fade_on = 1;
  }

  part_a_swarm_index = random_icon();

  overlay_bars_init();
  soundtrack_restart();
}

void part_a_swarm() {
  LFONT* pen = state_objects.icon_pen;
  if (!pen || !pen->advance || !pen->scale || !pen->position) return;
  pen->character = part_a_swarm_index;
  const int ax = pen->advance->x;
  const int ay = pen->advance->y;
  const int copies = (rnd() & 31) + 2;
  for (int i = 0; i < copies; i++) {
    pen->angle = rnd() % 1024;
    const int s = rnd() % 2 + 1;
    pen->scale->x = s;
    pen->scale->y = s;
    // Moved back by half the scaled advance, so icons may hang over the edges. Separate statements
    // fix the order of the draws for x and y.
    const int x = rnd() % state_screen_width - ax * s / 2;
    const int y = rnd() % state_screen_height - ay * s / 2;
    pen->position->x = x;
    pen->position->y = y;
    lfont_put_char_random_colour(pen);
  }
}

void part_a_trail() {
  const SINELINE* pos = part_a_position_path;
  const SINELINE* size = part_a_size_path;
  OBJ2D* clone = part_a_trail_clone;
  if (!state_objects.fps || !pos || !size || !pos->points || !size->points || !clone || !part_a_trail_icon) return;
  const int32_t f = state_objects.fps->frames;
  // A frame counter beyond 2^30 would wrap 2f negative: keep the index in the table.
  int32_t phase = wrap_mul(2, f) % 1023;
  if (phase < 0) phase += 1023;
  // Gives 31 copies at most; in the negative half of the sine a single copy remains.
  int n = sine_table[phase] >> 10;
  if (n <= 0) n = 1;
  // Counting down puts copy 1 on top.
  for (int i = n; i >= 1; i--) {
    if (i >= pos->count || i >= size->count) continue;
    // Starts again from the untouched icon, or the transforms of the copies would pile up.
    obj2d_copy(part_a_trail_icon, clone);
    obj2d_set_colour(clone, static_cast<uint32_t>(sample_get(state_objects.hue_palette, palette_index(f, i))));
    const int sx = size->points[2 * i] + 1;
    clone->angle = wrap_mul(wrap_add(f, i), 16);
    clone->scale->x = sx;
    clone->scale->y = sx;
    clone->position->x = 0;
    clone->position->y = 0;
    obj2d_apply(clone);
    // Scaling by sx and then dividing by 32 gives fractional sizes from whole numbers: sx = 16 is
    // half size. The second apply, with angle 0 and scale 1, just moves the result.
    obj2d_divide(clone, 32);
    clone->angle = 0;
    clone->scale->x = 1;
    clone->scale->y = 1;
    clone->position->x = pos->points[2 * i] - 32;
    clone->position->y = pos->points[2 * i + 1] - 32;
    obj2d_apply(clone);
    obj2d_draw_plain(clone, state_objects.screen);
  }
}

void part_a_exit() {
  raster_free(&part_a_spare_raster);
  sineline_free(&part_a_position_path);
  sineline_free(&part_a_size_path);
  obj2d_free(&part_a_trail_clone);
  part_a_trail_icon = nullptr;
}

void part_a_frame(int) {
  // Call order is stacking order, from the bars at the bottom to the logo on top.
  if (state_switches.rasters_on) overlay_bars_draw();
  part_a_swarm();
  sineline_step(part_a_position_path);
  sineline_step(part_a_size_path);
  part_a_trail();
  overlay_pointer();
  overlay_draw_fps();
  logofly_draw(state_objects.logo);
  logofly_step(state_objects.logo);
}
