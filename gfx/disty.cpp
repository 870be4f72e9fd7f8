/*
 * Draws an image in vertical strips, each shifted up or down by a sine read through the cursor.
 * Drawing sets the cursor's offset back to 0, so the wave changes between frames only through
 * disty_step, the amplitude or the table.
 */
#include "gfx/disty.h"

#include <cstdio>
#include <new>

#include "core/sine.h"
#include "core/wrap.h"
#include "gfx/img.h"

const INFO disty_info = {{"DISTY", "20090807", info_author, "C", nullptr}};

void disty_error() {
  // Its debug condition is constant false: the message is never printed.
  if (false) std::fputs("DISTY error\n", stdout);
}

DISTY* disty_new() {
  DISTY* disty = new (std::nothrow) DISTY{};
  if (!disty) {
    disty_error();
    return nullptr;
  }
  disty->cursor.length = sine_length;
  disty->cursor.position = 0;
  disty->cursor.step = 1;
  disty->cursor.offset = 0;
  disty->cursor.offset_step = 16;
  disty->amplitude = 16;
  return disty;
}

void disty_free(DISTY** owner) {
  if (!owner || !*owner) {
    disty_error();
    return;
  }
  delete *owner;
  *owner = nullptr;
}

void disty_draw(DISTY* disty, IMG* target) {
  if (!disty || !target || !disty->image) {
    disty_error();
    return;
  }
  IMG* image = disty->image;
  cursorx_set_offset(&disty->cursor, 0);
  for (int32_t i = 0; i < image->width; i++) {
    const int32_t k = cursorx_advance_offset(&disty->cursor);
    // The 64-bit product cannot overflow; an entry of 32768 with amplitude 16 would give 8 rows.
    const int32_t d = static_cast<int32_t>((static_cast<int64_t>(sine_table[k & sine_mask]) * disty->amplitude) >> 16);
    // Rows wrap around the target, but a column outside it is refused there and simply skipped.
    img_column_wrap(image, target, i, wrap_add(disty->x, i), wrap_add(disty->y, d));
  }
}

void disty_step(DISTY* disty) {
  if (!disty) {
    disty_error();
    return;
  }
  cursorx_step(&disty->cursor);
}
