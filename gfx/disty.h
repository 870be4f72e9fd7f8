// Draws an image column by column, each column moved vertically by a sine.
#pragma once
#include <cstdint>

#include "core/info.h"
#include "gfx/cursorx.h"

struct IMG;

struct DISTY {
  int32_t x;  // target column of the image's column 0
  int32_t y;  // target row of the image's top row at sine 0
  int32_t reserved0;
  CURSORX cursor;     // phase source
  int32_t amplitude;  // offset is (sine * amplitude) >> 16 rows
  IMG* image;         // image to distort, not owned
};

extern const INFO disty_info;

// Cursor over the sine table with step 1 and offset step 16, amplitude 16.
DISTY* disty_new();
void disty_free(DISTY** owner);
void disty_draw(DISTY* disty, IMG* target);
void disty_step(DISTY* disty);
void disty_error();
