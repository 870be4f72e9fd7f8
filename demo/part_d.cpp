/*
 * Runs a crowd of growing circles kept in one list. Each frame draws the list, adds new circles
 * where the touch test finds room, then enlarges them and drops those that now touch another.
 * Dropped circles go to a spare list that serves later spawns, and both lists stay between
 * showings until reset frees them. The letters take their colour and height from the frame
 * counter.
 */
#include "demo/part_d.h"

#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "core/wrap.h"
#include "demo/overlay.h"
#include "demo/soundtrack.h"
#include "demo/state.h"
#include "gfx/circle.h"
#include "gfx/lfont.h"
#include "gfx/vec2d.h"
#include "platform/fps.h"

LIST* part_d_bubble_list = nullptr;

namespace {

constexpr int name_x = 176;
constexpr int name_y = 240;
constexpr char name_text[] = "ZELT";

// Circles of burst or discarded bubbles, reused by later spawns so that the frame loop
// does not allocate once it has reached its largest number of bubbles.
LIST* spare_circles = nullptr;
// The temporary circle a bubble is drawn with.
CIRCLE* drawn = nullptr;

CIRCLE* take_circle() {
  if (spare_circles && spare_circles->count > 0) {
    CIRCLE* c = static_cast<CIRCLE*>(list_pop(spare_circles));
    // A reused circle gets fixed starting values. Its centre can be used unchecked because spawn
    // lists or drops no circle without one.
    c->centre->x = 0;
    c->centre->y = 0;
    c->centre->colour = 0xFFFFFF;
    c->radius = 1;
    c->colour = 0xFFFFFF;
    return c;
  }
  return circle_new();
}

void drop_circle(CIRCLE* c) {
  if (!spare_circles) spare_circles = list_new();
  // A push that fails shows as an unchanged count; the circle is then freed here, since no list
  // owns it.
  const int before = spare_circles ? spare_circles->count : 0;
  list_push(spare_circles, c);
  if (!spare_circles || spare_circles->count == before) circle_free(&c);
}

void free_circles(LIST*& list) {
  if (!list) return;
  while (list->count > 0) {
    CIRCLE* c = static_cast<CIRCLE*>(list_pop(list));
    if (c) circle_free(&c);
  }
  list_free(&list);
}

}  // namespace

void part_d_reset() {
  free_circles(part_d_bubble_list);
  free_circles(spare_circles);
  if (drawn) circle_free(&drawn);
}

bool part_d_touches_any(const CIRCLE* circle) {
  if (!part_d_bubble_list) return false;
  const bool whole = circle && circle->centre;
  for (int n = part_d_bubble_list->count - 1; n >= 0; n--) {
    const CIRCLE* b = static_cast<const CIRCLE*>(part_d_bubble_list->items[n]);
    // Most bubbles lie further away along x than both radii together: they cannot touch.
    if (whole && b && b->centre) {
      // Centres at x 100 and 130 with radii 10 and 12 are 30 apart against a reach of 22, so the
      // pair is skipped. The 64-bit sum of the radii cannot overflow.
      const int64_t dx = wrap_sub(circle->centre->x, b->centre->x), s = int64_t{circle->radius} + b->radius;
      if ((dx < 0 ? -dx : dx) > (s < 0 ? -s : s)) continue;
    }
    if (circle_overlaps(circle, b)) return true;
  }
  return false;
}

void part_d_draw_bubble(const CIRCLE* bubble) {
  if (!bubble || !bubble->centre) return;
  if (!drawn) drawn = circle_new();
  CIRCLE* t = drawn;
  if (!t) return;
  circle_copy(bubble, t);
  const int r = bubble->radius;
  // 0x808080 is added once: before the ring if the clear colour is not 0, otherwise before the
  // highlight. Spawned colours have at most 0x7F per channel, so no channel carries.
  if (state_switches.clear_colour != 0) t->colour += 0x808080;
  circle_draw(t, state_objects.screen);
  // Radius 20 gives a highlight of radius 5, moved 10 pixels left and up.
  t->centre->x -= r >> 1;
  t->centre->y -= r >> 1;
  t->radius = r >> 2;
  if (state_switches.clear_colour == 0) t->colour += 0x808080;
  circle_fill(t, state_objects.screen);
}

void part_d_spawn() {
  for (int i = 0; i < 16; i++) {
    CIRCLE* c = take_circle();
    const int x = rnd() % state_screen_width;
    const int y = rnd() % state_screen_height;
    const uint32_t colour = static_cast<uint32_t>(rnd()) & 0x7F7F7F;
    if (!c || !c->centre) continue;
    c->centre->x = x;
    c->centre->y = y;
    c->radius = 1;
    c->colour = colour;
    // The list already holds this frame's earlier spawns, so newcomers are tested against each
    // other too.
    if (part_d_touches_any(c)) {
      drop_circle(c);
    } else {
      list_push(part_d_bubble_list, c);
    }
  }
}

void part_d_grow() {
  LIST* list = part_d_bubble_list;
  if (!list) return;
  for (int n = list->count - 1; n >= 0; n--) {
    CIRCLE* b = static_cast<CIRCLE*>(list_get(list, n));
    // Taken out first so that it is not tested against itself. Survivors go to the end, and
    // walking down from the last index leaves the positions below n untouched, so each bubble
    // grows once: A, B, C ends as C, B, A. Of two that meet, the one handled first bursts.
    list_remove(list, n);
    if (!b) continue;
    b->radius += 1;
    if (part_d_touches_any(b)) {
      drop_circle(b);
    } else {
      list_push(list, b);
    }
  }
}

void part_d_bubbles() {
  if (!part_d_bubble_list) part_d_bubble_list = list_new();
  if (!part_d_bubble_list) return;
  for (int n = part_d_bubble_list->count - 1; n >= 0; n--) {
    part_d_draw_bubble(static_cast<const CIRCLE*>(list_get(part_d_bubble_list, n)));
  }
  // Newcomers also grow in this same call, so they are first drawn with radius 2.
  part_d_spawn();
  part_d_grow();
}

void part_d_draw_name() {
  LFONT* pen = state_objects.wire_pen;
  if (!pen || !pen->scale || !pen->position || !state_objects.fps) return;
  const int32_t f = state_objects.fps->frames;
  pen->angle = 0;
  pen->scale->x = 1;
  pen->scale->y = 1;
  pen->position->x = name_x;
  uint32_t colour = 0;
  for (int k = 0; k < 4; k++) {
    // Neighbouring letters are 64 palette entries apart: frame 100 gives 292, 228, 164 and 100.
    colour = static_cast<uint32_t>(sample_get(state_objects.hue_palette, wrap_add(f, 192 - 64 * k) % 1536));
    // Half the mask keeps the index in the lower half of the table. An entry of 32768 lifts the
    // letter by 32 rows, to 208.
    pen->position->y = name_y - (sine_table[wrap_add(wrap_mul(17, f), 96 - 32 * k) & (sine_mask >> 1)] >> 10);
    pen->character = static_cast<unsigned char>(name_text[k]);
    lfont_set_char_colour(pen, colour);
    lfont_put_char(pen);
  }
  // The font ends in the last letter's colour, as if each letter had recoloured every glyph.
  lfont_set_colour(pen, colour);
}

void part_d_init() {
  state_switches.fade_step = static_cast<uint32_t>((rnd() & 0x1F) + 0x20) * 0x010101u;
  state_switches.white_on = static_cast<unsigned char>(rnd() & 1);
  overlay_scroller_init();
  overlay_rasters_init();
  soundtrack_restart();
}

void part_d_exit() {}

void part_d_frame(int) {
  if (state_switches.rasters_on) overlay_rasters_draw();
  part_d_bubbles();
  if (state_switches.scroller_on) overlay_scroller_draw();
  overlay_pointer();
  overlay_draw_fps();
  part_d_draw_name();
}
