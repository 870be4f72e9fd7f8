/*
 * Moves a line of text sideways by whole glyphs plus a fine pixel offset. scroll_set must supply
 * text, pen and target first; then scroll_step changes the offset and passes whole cells to the
 * cursor, and scroll_draw walks the same cursor across the target and puts it back. Both write the
 * cursor's step before moving it, so neither depends on the value the other left.
 */
#include "gfx/scroll.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/wrap.h"
#include "gfx/font.h"
#include "gfx/img.h"

const INFO scroll_info = {{"SCROLL  ", "20110513", info_author, "C       ", "CODE    "}};
const char scroll_default_text[] = "A scroll's default text. ";
const unsigned char scroll_debug = 0;

void scroll_error() {
  if (scroll_debug) std::fputs("SCROLL error\n", stdout);
}

SCROLL* scroll_new() {
  SCROLL* scroll = new (std::nothrow) SCROLL{};
  if (!scroll) {
    scroll_error();
    return nullptr;
  }
  scroll->cursor = cursor_new();
  cursor_set(scroll->cursor, scroll_default_text, 25, 1, 1);
  scroll->font = nullptr;
  scroll->offset = 0;
  scroll->speed = 1;
  return scroll;
}

void scroll_free(SCROLL** owner) {
  if (!owner || !*owner) {
    scroll_error();
    return;
  }
  cursor_free(&(*owner)->cursor);
  delete *owner;
  *owner = nullptr;
}

void scroll_set(SCROLL* scroll, const char* text, FONT* font, IMG* image) {
  if (!scroll || !text || !font || !image) {
    scroll_error();
    return;
  }
  cursor_free(&scroll->cursor);
  // Only the pointer is kept and the length is measured once below, so the text must stay alive
  // and unchanged while attached.
  scroll->text = text;
  scroll->cursor = cursor_new();
  cursor_set(scroll->cursor, text, static_cast<int32_t>(std::strlen(text)), 1, 1);
  scroll->font = font;
  scroll->image = image;
  scroll->x = 0;
  scroll->y = 0;
  scroll->reserved0 = 0;
  scroll->width = image->width;
  scroll->reserved1 = font->cell.height;
  scroll->reserved2 = font->cell.depth;
}

void scroll_step(SCROLL* scroll) {
  // The pen's cell width is the divisor of the fine offset.
  if (!scroll || !scroll->text || !scroll->cursor || !scroll->font || scroll->font->cell.width < 1) {
    scroll_error();
    return;
  }
  const int32_t c = scroll->font->cell.width;
  scroll->offset = wrap_add(scroll->offset, scroll->speed);
  if (scroll->offset >= c) {
    // With a cell width of 8, offset 6 and speed 5 give 11: the cursor moves 1 glyph and 3 pixels
    // remain.
    scroll->cursor->step = scroll->offset / c;
    cursor_step(scroll->cursor);
    scroll->offset %= c;
  } else if (scroll->offset < 0) {
    // Division truncates toward zero, hence the extra 1: offset -3 with width 8 gives step -1 and
    // a new offset of 5.
    scroll->cursor->step = wrap_sub(scroll->offset / c, 1);
    cursor_step(scroll->cursor);
    scroll->offset = scroll->offset % c + c;
  }
}

void scroll_draw(SCROLL* scroll) {
  if (!scroll || !scroll->text || !scroll->cursor || !scroll->image || !scroll->font || scroll->font->cell.width < 1) {
    scroll_error();
    return;
  }
  FONT* font = scroll->font;
  CURSOR* cursor = scroll->cursor;
  font->position.x = wrap_sub(scroll->x, scroll->offset);
  font->position.y = scroll->y;
  font->target = scroll->image;
  // The two extra glyphs cover the partly hidden one at the left and the remainder at the right:
  // width 100 with 8-pixel cells gives 14.
  const int32_t n = scroll->width / font->cell.width + 2;
  cursor_mark(cursor);
  cursor->step = 1;
  for (int32_t i = 0; i < n; i++) {
    font->character = static_cast<signed char>(scroll->text[cursor->index]);
    font_put_char(font);
    cursor_step(cursor);
  }
  cursor_restore(cursor);
}
