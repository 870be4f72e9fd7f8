// Raster bars: a table of colours, one per image row, scrolling vertically.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;

struct RASTER {
  int32_t position;   // 16.16 offset of the table at row 0, kept in [0, count << 16] by raster_step
  int32_t speed;      // 16.16 rows added per step; may be negative
  int32_t count;      // colours in the table
  uint32_t* colours;  // count colours 0x00RRGGBB, owned
};

extern const INFO raster_info;
extern const unsigned char raster_debug;

// Record with 256 zero colours, position 0 and a random speed (one random_raw draw).
RASTER* raster_new();
void raster_free(RASTER** owner);
// Replaces the table by count zero colours and sets position to 0.
void raster_resize(RASTER* raster, int32_t count);
void raster_clear(RASTER* raster);
void raster_step(RASTER* raster);
// Fills every row of the image with its colour from the table.
void raster_draw(RASTER* raster, IMG* image);
void raster_error();
