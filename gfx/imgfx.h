// IMGFX: whole-image and rectangle effects on IMG records.
#pragma once
#include <cstdint>
#include "core/info.h"
#include "gfx/img.h"

extern const INFO imgfx_info;
extern const unsigned char imgfx_debug;

// Compositing passes: src and dst are distinct images.
void imgfx_glare(const IMG* src, IMG* dst, int shift);  // shift clamped to 0..15
void imgfx_blur(const IMG* src, IMG* dst);              // horizontal 1-1-4-1-1 blur
// The same passes pixel by pixel through the clipped accessors, rows and columns from
// the last to the first. imgfx_glare and imgfx_blur give exactly their pixels.
void imgfx_glare_reference(const IMG* src, IMG* dst, int shift);
void imgfx_blur_reference(const IMG* src, IMG* dst);

void imgfx_fill_rect(IMG* img, int x, int y, int w, int h, uint32_t colour);
void imgfx_add_blit(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h);
void imgfx_mix_blit(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h);
void imgfx_invert(IMG* img);

// Lines, pixels, shifting and rolling.
void imgfx_vline(IMG* img, int x, int y1, int y2, uint32_t colour);
void imgfx_shade_line(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2);
void imgfx_shade_line_add(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2);
// The shaded lines pixel by pixel through the clipped setters, step by step along the
// walk; imgfx_shade_line and imgfx_shade_line_add give exactly their pixels.
void imgfx_shade_line_reference(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2);
void imgfx_shade_line_add_reference(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2);
// Columns x .. x + count - 1, each the shaded line from row y1 in c1[i] to row y2 in
// c2[i]: the pixels of imgfx_shade_line(img, x + i, y1, c1[i], x + i, y2, c2[i]).
void imgfx_shade_columns(IMG* img, int x, int y1, const uint32_t* c1, int y2, const uint32_t* c2, int count);
void imgfx_add_pixel(IMG* img, int x, int y, uint32_t colour);
void imgfx_shift(IMG* img, int dx, int dy);
void imgfx_shift_x(IMG* img, int dx);
void imgfx_shift_y(IMG* img, int dy);
void imgfx_shift_row(IMG* img, int y, int dx);
void imgfx_roll(IMG* img, IMG* scratch, int dx, int dy);  // same-size scratch

void imgfx_error();
