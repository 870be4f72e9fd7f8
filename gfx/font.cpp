/*
 * Writes text by copying one cell of the font picture per character and moving the pen right.
 * Strings and hex bytes set the character field and go through font_put_char. A new pen has no
 * picture or target, so the caller must set both before anything appears.
 */
#include "gfx/font.h"

#include <cstdio>
#include <cstdlib>

#include "core/wrap.h"
#include "gfx/img.h"

const INFO font_info = {{"FONT    ", "20140721", info_author, "C       ", "CODE    "}};
const unsigned char font_debug = 0;

void font_error() {
  if (font_debug) std::fputs("FONT Error.\n", stdout);
}

FONT* font_new() {
  FONT* f = static_cast<FONT*>(std::calloc(1, sizeof(FONT)));
  if (!f) {
    font_error();
    return nullptr;
  }
  f->cell.width = 6;
  f->cell.height = 6;
  return f;
}

void font_free(FONT** owner) {
  if (!owner || !*owner) {
    font_error();
    return;
  }
  if ((*owner)->picture) img_free(&(*owner)->picture);
  std::free(*owner);
  *owner = nullptr;
}

void font_put_char(FONT* f) {
  // A picture without columns has no cells (and would divide by zero).
  if (!f || !f->picture || f->picture->width <= 0) {
    font_error();
    return;
  }
  const int32_t w = f->picture->width;
  // Cells form one long strip folded at the picture width. With 6 x 6 cells and width 96,
  // character 65 gives a = 390, so sx = 6 and sy = 24.
  const int32_t a = wrap_mul(f->character, f->cell.width);
  const int32_t sx = a % w;
  const int32_t sy = wrap_mul(a / w, f->cell.height);
  img_blit(f->picture, f->target, sx, sy, f->position.x, f->position.y, f->cell.width, f->cell.height);
  f->position.x = wrap_add(f->position.x, f->cell.width);
}

static int hex_char(unsigned n) { return n <= 9 ? '0' + static_cast<int>(n) : 'A' + static_cast<int>(n - 10); }

void font_put_hex8(FONT* f, unsigned value) {
  if (!f) {
    font_error();
    return;
  }
  f->character = hex_char((value >> 4) & 15u);
  font_put_char(f);
  f->character = hex_char(value & 15u);
  font_put_char(f);
}

void font_put_string(FONT* f, const char* text) {
  if (!f || !text) {
    font_error();
    return;
  }
  for (const char* c = text; *c != '\0' && *c != '\n'; ++c) {
    // The cast keeps bytes above 127 from becoming negative codes.
    f->character = static_cast<unsigned char>(*c);
    font_put_char(f);
  }
}
