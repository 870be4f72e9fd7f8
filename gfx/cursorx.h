// A position in a cyclic range plus a separately advancing offset.
#pragma once
#include <cstdint>

#include "core/info.h"

struct CURSORX {
  int32_t length;       // size of the range, at least 1
  int32_t value;        // (position + offset) wrapped into 0 .. length - 1
  int32_t position;     // 0 .. length - 1
  int32_t step;         // added to position by cursorx_step
  int32_t offset;       // not wrapped
  int32_t offset_step;  // added to offset by cursorx_advance_offset
};

extern const INFO cursorx_info;

// Length 1024, step 1, offset step 2; null if memory runs out.
CURSORX* cursorx_new();
void cursorx_free(CURSORX** owner);
int32_t cursorx_step(CURSORX* cursor);
int32_t cursorx_advance_offset(CURSORX* cursor);
int32_t cursorx_set_offset(CURSORX* cursor, int32_t offset);
void cursorx_update(CURSORX* cursor);
void cursorx_error();
