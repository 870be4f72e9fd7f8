/*
 * Writes text by loading a pen's state into glyph objects shared through a list. Each character
 * passes through current_glyph, which finds its object, then draw_glyph, which sets that object's
 * scale, angle and position, draws it and moves the pen on. The hex writers split a number into
 * digits and send each through lfont_put_char. A colour is stored in the shared glyphs, so it
 * lasts until the next recolouring.
 */
#include "gfx/lfont.h"

#include <cstdio>
#include <cstdlib>

#include "core/list.h"
#include "core/random.h"
#include "core/wrap.h"
#include "gfx/obj2d.h"

const INFO lfont_info = {{"LFONT   ", "20140721", info_author, "C       ", "CODE    "}};
const unsigned char lfont_debug = 0;

void lfont_error() {
  if (lfont_debug) std::fputs("LFONT Error.\n", stdout);
}

LFONT* lfont_new() {
  LFONT* p = static_cast<LFONT*>(std::calloc(1, sizeof(LFONT)));
  if (!p) {
    lfont_error();
    return nullptr;
  }
  p->position = vec2d_new();
  p->advance = vec2d_new();
  p->scale = vec2d_new();
  // calloc left every pointer null, so lfont_free can release a partly built pen. glyphs and
  // target stay null for the caller to set.
  if (!p->position || !p->advance || !p->scale) {
    lfont_free(&p);
    lfont_error();
    return nullptr;
  }
  p->advance->x = 16;
  p->advance->y = 16;
  p->scale->x = 1;
  p->scale->y = 1;
  return p;
}

void lfont_free(LFONT** owner) {
  if (!owner || !*owner) {
    lfont_error();
    return;
  }
  LFONT* p = *owner;
  if (p->position) vec2d_free(&p->position);
  if (p->advance) vec2d_free(&p->advance);
  if (p->scale) vec2d_free(&p->scale);
  std::free(p);
  *owner = nullptr;
}

// The glyph of the pen's character, or null (reported) when there is none.
static OBJ2D* current_glyph(LFONT* p) {
  if (!p || !p->glyphs || !p->position || !p->advance || !p->scale) {
    lfont_error();
    return nullptr;
  }
  OBJ2D* g = nullptr;
  if (p->character >= 0 && p->character < p->glyphs->count) {
    g = static_cast<OBJ2D*>(list_get(p->glyphs, p->character));
  }
  if (!g) lfont_error();
  return g;
}

static void draw_glyph(LFONT* p, OBJ2D* g) {
  vec2d_copy(p->scale, g->scale);
  g->angle = p->angle;
  vec2d_copy(p->position, g->position);
  obj2d_draw(g, p->target);
  // With advance.x 16 and scale.x 2 the pen moves 32. It also moves when obj2d_draw skips a hidden
  // image.
  p->position->x = wrap_add(p->position->x, wrap_mul(p->advance->x, p->scale->x));
}

void lfont_put_char(LFONT* p) {
  if (OBJ2D* g = current_glyph(p)) draw_glyph(p, g);
}

void lfont_put_char_random_colour(LFONT* p) {
  OBJ2D* g = current_glyph(p);
  if (!g) return;
  const uint32_t r = static_cast<uint32_t>(random_raw());
  // Sets the top bit of each colour byte: 0x12345678 gives 0xB4D6F8.
  obj2d_set_colour(g, (r & 0x7F7F7Fu) | 0x808080u);
  draw_glyph(p, g);
}

void lfont_set_colour(LFONT* p, uint32_t colour) {
  if (!p || !p->glyphs) {
    lfont_error();
    return;
  }
  for (int i = p->glyphs->count - 1; i >= 0; --i) {
    OBJ2D* g = static_cast<OBJ2D*>(list_get(p->glyphs, i));
    if (g) obj2d_set_colour(g, colour);
  }
}

void lfont_set_char_colour(LFONT* p, uint32_t colour) {
  if (OBJ2D* g = current_glyph(p)) obj2d_set_colour(g, colour);
}

static int hex_char(unsigned n) { return n <= 9 ? '0' + static_cast<int>(n) : 'A' + static_cast<int>(n - 10); }

void lfont_put_hex8(LFONT* p, unsigned value) {
  if (!p) {
    lfont_error();
    return;
  }
  // Higher bits are masked off, so 0x1A3 writes A3.
  p->character = hex_char((value >> 4) & 15u);
  lfont_put_char(p);
  p->character = hex_char(value & 15u);
  lfont_put_char(p);
}

void lfont_put_hex16(LFONT* p, int value) {
  // The sign bits this shift brings in are masked by lfont_put_hex8: -2 writes FF, then FE.
  lfont_put_hex8(p, static_cast<unsigned>(value >> 8));
  lfont_put_hex8(p, static_cast<unsigned>(value));
}

void lfont_put_hex32(LFONT* p, int value) {
  lfont_put_hex16(p, value >> 16);
  lfont_put_hex16(p, value);
}
