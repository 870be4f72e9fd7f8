// RGB888: operations on single 0x00RRGGBB colours and on one row of an image.
#pragma once
#include <cstdint>
#include "core/info.h"
#include "gfx/img.h"

extern const INFO rgb888_info;
extern const unsigned char rgb888_debug;

uint32_t rgb_add(uint32_t a, uint32_t b);      // per channel min(255, a + b)
uint32_t rgb_average(uint32_t a, uint32_t b);  // per channel (a + b) >> 1
// Writes colour to pixels x1..x2 of row y, clipped; nothing when x1 > x2.
void rgb_hline(IMG* img, uint32_t colour, int y, int x1, int x2);
// The same span pixel by pixel through the clipped setter; rgb_hline gives exactly its pixels.
void rgb_hline_reference(IMG* img, uint32_t colour, int y, int x1, int x2);

void rgb888_error();
