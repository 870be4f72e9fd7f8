/*
 * Paints full-width colour stripes from an owned table that slides vertically over time.
 * raster_step moves a 16.16 position round the table length, and raster_draw turns that position
 * into the index for row 0 and walks on from there. Both refuse to work while the table is absent,
 * which is the state a failed allocation in raster_resize leaves behind.
 */
#include "gfx/raster.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/random.h"
#include "gfx/img.h"
#include "gfx/rgb888.h"

const INFO raster_info = {{"RASTER  ", "20120721", info_author, "C       ", "CODE    "}};
const unsigned char raster_debug = 0;

void raster_error() {
  if (raster_debug) std::fputs("RASTER error\n", stdout);
}

RASTER* raster_new() {
  RASTER* raster = new (std::nothrow) RASTER{};
  if (!raster) {
    raster_error();
    return nullptr;
  }
  raster_resize(raster, 256);
  raster->position = 0;
  raster->speed = 65536 + random_raw() % 1048575;
  return raster;
}

void raster_free(RASTER** owner) {
  if (!owner || !*owner) {
    raster_error();
    return;
  }
  std::free((*owner)->colours);
  delete *owner;
  *owner = nullptr;
}

void raster_resize(RASTER* raster, int32_t count) {
  if (!raster) {
    raster_error();
    return;
  }
  std::free(raster->colours);
  raster->colours = nullptr;
  // A negative count asks for an impossible size, so the table stays absent.
  if (count > 0) raster->colours = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(count), sizeof(uint32_t)));
  // The requested count is stored even when no table was allocated, so test colours before looping
  // up to count.
  raster->count = count;
  raster->position = 0;
}

void raster_clear(RASTER* raster) {
  if (!raster || !raster->colours) {
    raster_error();
    return;
  }
  for (int32_t i = 0; i < raster->count; i++) raster->colours[i] = 0;
}

void raster_step(RASTER* raster) {
  if (!raster || !raster->colours || raster->count < 1) {
    raster_error();
    return;
  }
  const int64_t length = static_cast<int64_t>(raster->count) * 65536;
  int64_t position = static_cast<int64_t>(raster->position) + raster->speed;
  if (position >= length) {
    position %= length;
  } else if (position < 0) {
    // With 256 colours the length is 16777216, so position 0 and speed -65536 give 16711680, table
    // row 255.
    position = length + position % length;
  }
  raster->position = static_cast<int32_t>(position);
}

void raster_draw(RASTER* raster, IMG* image) {
  if (!raster || !raster->colours || raster->count < 1 || !image || !image->pixels) {
    raster_error();
    return;
  }
  if (img_hidden(image)) return;
  const int32_t count = raster->count;
  // The modulo brings a position equal to the whole length back to index 0.
  int32_t k = (raster->position >> 16) % count;
  if (k < 0) k += count;
  for (int32_t y = 0; y < image->height; y++) {
    rgb_hline(image, raster->colours[k], y, 0, image->width - 1);
    if (++k == count) k = 0;
  }
}
