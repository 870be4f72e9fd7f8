/*
 * Draws a short text whose letters ride the first half of a sine wave, so they rise from the base
 * line and return to it. logofly_draw works on a copy of the phase and changes only the pen and
 * its glyphs; logofly_step moves the animation on. The caller must set pen and target after
 * logofly_new, which leaves them null.
 */
#include "gfx/logofly.h"

#include <cstdio>
#include <new>

#include "core/random.h"
#include "core/sine.h"
#include "core/wrap.h"
#include "gfx/lfont.h"
#include "gfx/vec2d.h"

const INFO logofly_info = {{"LOGOFLY ", "20140721", info_author, "C       ", "CODE    "}};
const char logofly_default_text[] = "ZELT";
const unsigned char logofly_debug = 0;

void logofly_error() {
  if (logofly_debug) std::fputs("LOGOFLY error\n", stdout);
}

LOGOFLY* logofly_new() {
  LOGOFLY* logo = new (std::nothrow) LOGOFLY{};
  if (!logo) {
    logofly_error();
    return nullptr;
  }
  logo->x = 0;
  logo->y = 0;
  logo->reserved1 = 256;
  logo->reserved2 = 256;
  logo->reserved3 = 256;
  logofly_randomize(logo);
  return logo;
}

void logofly_randomize(LOGOFLY* logo) {
  if (!logo) {
    logofly_error();
    return;
  }
  logo->phase = 0;
  logo->phase_speed = rnd() % 24 + 8;
  logo->spacing = rnd() % 8 + 1;
  logo->amplitude = rnd() % 100 + 16;
  logo->colour = 0xFFFFFF;
  logo->text = logofly_default_text;
}

void logofly_free(LOGOFLY** owner) {
  if (!owner || !*owner) {
    logofly_error();
    return;
  }
  delete *owner;
  *owner = nullptr;
}

void logofly_draw(LOGOFLY* logo) {
  if (!logo || !logo->pen || !logo->target || !logo->text) {
    logofly_error();
    return;
  }
  LFONT* pen = logo->pen;
  if (!pen->position || !pen->scale) {
    logofly_error();
    return;
  }
  pen->angle = 0;
  pen->scale->x = 1;
  pen->scale->y = 1;
  pen->position->x = logo->x;
  const int32_t half_mask = sine_mask >> 1;
  int32_t p = logo->phase;
  // Drawing leaves the glyph colours alone: one recolouring serves every letter.
  if (logo->text[0] != 0) lfont_set_colour(pen, logo->colour);
  for (int i = 0; i < 40 && logo->text[i] != 0; i++) {
    // Bytes from 0x80 up turn negative, match no glyph and leave the pen where it is.
    pen->character = static_cast<signed char>(logo->text[i]);
    // The product is formed in 64 bits to avoid overflow. A table value of 16384 with amplitude
    // 100 gives a rise of 50.
    const int64_t rise = (static_cast<int64_t>(sine_table[p & sine_mask]) * logo->amplitude) >> 15;
    pen->position->y = wrap_sub(logo->y, static_cast<int32_t>(rise));
    lfont_put_char(pen);
    p = wrap_add(p, logo->spacing) & half_mask;
  }
}

void logofly_step(LOGOFLY* logo) {
  if (!logo) {
    logofly_error();
    return;
  }
  // Phase 500 with speed 20 wraps to 8.
  logo->phase = wrap_add(logo->phase, logo->phase_speed) & (sine_mask >> 1);
}
