/*
 * Does saturating and averaging arithmetic on packed colours and fills horizontal spans of an
 * image. The colour functions split each word into channels, so no carry reaches a neighbour. The
 * fast span fill and its slow counterpart share the same clipping and must be changed together.
 */
#include "gfx/rgb888.h"

#include <algorithm>
#include <cstdio>

const INFO rgb888_info = {{"RGB888  ", "20121129", info_author, "C       ", "CODE    "}};
const unsigned char rgb888_debug = 0;

void rgb888_error() {
  if (rgb888_debug) std::fputs("RGB888 error\n", stdout);
}

uint32_t rgb_add(uint32_t a, uint32_t b) {
  uint32_t r = ((a >> 16) & 0xFF) + ((b >> 16) & 0xFF);
  uint32_t g = ((a >> 8) & 0xFF) + ((b >> 8) & 0xFF);
  uint32_t bl = (a & 0xFF) + (b & 0xFF);
  // Clamping comes before packing: 0x80FF10 + 0x900120 has sums 0x110, 0x100 and 0x30, giving
  // 0xFFFF30.
  if (r > 255) r = 255;
  if (g > 255) g = 255;
  if (bl > 255) bl = 255;
  return (r << 16) | (g << 8) | bl;
}

uint32_t rgb_average(uint32_t a, uint32_t b) {
  const uint32_t r = (((a >> 16) & 0xFF) + ((b >> 16) & 0xFF)) >> 1;
  const uint32_t g = (((a >> 8) & 0xFF) + ((b >> 8) & 0xFF)) >> 1;
  const uint32_t bl = ((a & 0xFF) + (b & 0xFF)) >> 1;
  return (r << 16) | (g << 8) | bl;
}

// The definition: pixel by pixel through the clipped setter.
void rgb_hline_reference(IMG* img, uint32_t colour, int y, int x1, int x2) {
  if (!img) {
    img_error();
    return;
  }
  if (y < 0 || y >= img->height) return;
  if (x1 < 0) x1 = 0;
  if (x2 > img->width - 1) x2 = img->width - 1;
  for (int x = x1; x <= x2; x++) img_set_pixel(img, x, y, colour);
}

void rgb_hline(IMG* img, uint32_t colour, int y, int x1, int x2) {
  if (!img || !img->pixels) {
    rgb_hline_reference(img, colour, y, x1, x2);  // reports the fault as the definition does
    return;
  }
  if (y < 0 || y >= img->height) return;
  if (x1 < 0) x1 = 0;
  if (x2 > img->width - 1) x2 = img->width - 1;
  // A span wholly outside the row ends up reversed after clipping, and std::fill needs an ordered
  // range.
  if (x1 > x2) return;
  uint32_t* const row = img->pixels + int64_t{y} * img->width;
  std::fill(row + x1, row + x2 + 1, colour);
}
