// A cyclic index into a text, with one saved mark.
#pragma once
#include <cstdint>

#include "core/info.h"

struct CURSOR {
  int32_t index;  // 0 .. length - 1
  int32_t step;   // added by cursor_step; any value
  int32_t reserved0;
  int32_t length;    // characters in the loop, at least 1 for stepping
  const char* text;  // not owned
  int32_t mark;
};

extern const INFO cursor_info;
extern const char cursor_default_text[];  // "ZELT"
extern const unsigned char cursor_debug;

// Zero-filled record set to the default text, length 4, step 1; null if memory runs out.
CURSOR* cursor_new();
void cursor_free(CURSOR** owner);
// Stores text, length, reserved value and step; index becomes 0, mark is kept.
void cursor_set(CURSOR* cursor, const char* text, int32_t length, int32_t reserved, int32_t step);
void cursor_step(CURSOR* cursor);
void cursor_mark(CURSOR* cursor);
void cursor_restore(CURSOR* cursor);
void cursor_error();
