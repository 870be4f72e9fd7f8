/*
 * Keeps a cyclic position and a separate offset and combines them into one value within the
 * length. cursorx_step moves the position, the two offset functions change the offset, and all
 * three finish through cursorx_update, which recomputes the value they return.
 */
#include "gfx/cursorx.h"

#include <cstdio>
#include <new>

#include "core/wrap.h"

const INFO cursorx_info = {{"CURSORX", "20090805", info_author, "C", nullptr}};

void cursorx_error() {
  // Its debug condition is constant false: the message is never printed.
  if (false) std::fputs("CURSORX Error.\n", stdout);
}

CURSORX* cursorx_new() {
  CURSORX* cursor = new (std::nothrow) CURSORX{};
  if (!cursor) {
    cursorx_error();
    return nullptr;
  }
  // Position and offset start at 0 from the zero-filled record, so the first cursorx_step returns
  // 1.
  cursor->length = 1024;
  cursor->step = 1;
  cursor->offset_step = 2;
  return cursor;
}

void cursorx_free(CURSORX** owner) {
  if (!owner || !*owner) {
    cursorx_error();
    return;
  }
  delete *owner;
  *owner = nullptr;
}

// r mod length, made non-negative; length >= 1.
static int32_t wrap_into(int64_t r, int32_t length) {
  r %= length;
  return static_cast<int32_t>(r < 0 ? r + length : r);
}

void cursorx_update(CURSORX* cursor) {
  if (!cursor || cursor->length < 1) {
    cursorx_error();
    return;
  }
  // Position 1000 and offset 50 with length 1024 give 26; a sum of -1 gives 1023. Code that writes
  // the fields directly has to call this before it reads value.
  cursor->value = wrap_into(static_cast<int64_t>(cursor->position) + cursor->offset, cursor->length);
}

int32_t cursorx_step(CURSORX* cursor) {
  if (!cursor || cursor->length < 1) {
    cursorx_error();
    return 0;
  }
  cursor->position = wrap_into(static_cast<int64_t>(cursor->position) + cursor->step, cursor->length);
  cursorx_update(cursor);
  return cursor->value;
}

int32_t cursorx_advance_offset(CURSORX* cursor) {
  if (!cursor) {
    cursorx_error();
    return 0;
  }
  // The offset is not reduced to the length here but runs through the whole 32-bit range; only
  // value is reduced.
  cursor->offset = wrap_add(cursor->offset, cursor->offset_step);
  cursorx_update(cursor);
  return cursor->value;
}

int32_t cursorx_set_offset(CURSORX* cursor, int32_t offset) {
  if (!cursor) {
    cursorx_error();
    return 0;
  }
  cursor->offset = offset;
  // With a length below 1 the offset is stored all the same, but value keeps its old content and
  // that is returned.
  cursorx_update(cursor);
  return cursor->value;
}
