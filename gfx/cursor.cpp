/*
 * Moves an index around a text of given length and can return to one saved position. cursor_set
 * starts the index at 0, cursor_step moves and wraps it, and cursor_mark with cursor_restore saves
 * and brings it back.
 */
#include "gfx/cursor.h"

#include <cstdio>
#include <new>

const INFO cursor_info = {{"CURSOR  ", "20120327", info_author, "C       ", "CODE    "}};
const char cursor_default_text[] = "ZELT";
const unsigned char cursor_debug = 0;

void cursor_error() {
  if (cursor_debug) std::fputs("CURSOR Error.\n", stdout);
}

CURSOR* cursor_new() {
  CURSOR* cursor = new (std::nothrow) CURSOR{};
  if (!cursor) {
    cursor_error();
    return nullptr;
  }
  cursor_set(cursor, cursor_default_text, 4, 1, 1);
  return cursor;
}

void cursor_free(CURSOR** owner) {
  if (!owner) {
    cursor_error();
    return;
  }
  // Deleting a null pointer does nothing, so an owner that is already empty is accepted here.
  delete *owner;
  *owner = nullptr;
}

void cursor_set(CURSOR* cursor, const char* text, int32_t length, int32_t reserved, int32_t step) {
  if (!cursor) {
    cursor_error();
    return;
  }
  cursor->text = text;
  cursor->length = length;
  cursor->reserved0 = reserved;
  cursor->step = step;
  // The mark still belongs to the previous text, so call cursor_mark again before using
  // cursor_restore.
  cursor->index = 0;
}

void cursor_step(CURSOR* cursor) {
  // The length is the divisor of the wrap.
  if (!cursor || cursor->length < 1) {
    cursor_error();
    return;
  }
  // The 64-bit sum cannot overflow. The remainder takes the sign of the sum, so with length 4,
  // index 1 and step -3 it is -2 and becomes 2.
  const int64_t r = (static_cast<int64_t>(cursor->index) + cursor->step) % cursor->length;
  cursor->index = static_cast<int32_t>(r >= 0 ? r : r + cursor->length);
}

void cursor_mark(CURSOR* cursor) {
  if (!cursor) {
    cursor_error();
    return;
  }
  cursor->mark = cursor->index;
}

void cursor_restore(CURSOR* cursor) {
  if (!cursor) {
    cursor_error();
    return;
  }
  cursor->index = cursor->mark;
}
