// Reading PNM pictures (P1..P6) from memory into an IMG, and writing an IMG as raw PPM.
#pragma once
#include <cstddef>
#include <cstdio>
#include "gfx/img.h"

// Reads the PNM file image of `size` bytes at `data`. Null on invalid, truncated or
// oversized data (more than pnm_max_pixels pixels).
IMG* img_from_pnm(const unsigned char* data, size_t size);

// Creates or replaces the file at `path` with the image as raw PPM; true on success.
bool img_write_ppm(const IMG* img, const char* path);
// Writes the image as raw PPM to the open file f; true when every byte was handed over.
bool img_write_ppm_to(const IMG* img, std::FILE* f);

// The largest picture img_from_pnm accepts, in pixels.
inline constexpr int64_t pnm_max_pixels = 4096 * 4096;
