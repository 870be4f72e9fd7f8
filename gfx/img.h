// IMG: the one picture type. 32-bit pixels 0x00RRGGBB, row-major from the top left;
// the pixel value 0 is the transparent colour of every transparent copy.
#pragma once
#include <cstdint>
#include "core/info.h"

struct IMG {
  int32_t x;  // position used by img_draw; free for the owner otherwise
  int32_t y;
  int32_t reserved0;
  int32_t width;
  int32_t height;
  int32_t reserved1;
  uint32_t* pixels;  // width * height pixels, element c + r * width
};

extern const INFO img_info;
extern const unsigned char img_debug;

// Life cycle.
IMG* img_new();                                    // 16 x 16, all zero; null when memory runs out
void img_free(IMG** owner);                        // frees pixels and record, nulls *owner
void img_resize(IMG* img, int width, int height);  // all-zero picture of the new size

// Drawing primitives, clipped to the image.
void img_clear(IMG* img, uint32_t colour);
void img_set_pixel(IMG* img, int x, int y, uint32_t colour);
uint32_t img_get_pixel(const IMG* img, int x, int y);  // 0 outside the image
void img_add_colour(IMG* img, uint32_t colour);        // per channel, saturating at 255
void img_sub_colour(IMG* img, uint32_t colour);        // per channel, saturating at 0
void img_fill_rect(IMG* img, int x, int y, int w, int h, uint32_t colour);
void img_hline(IMG* img, int y, int x1, int x2, uint32_t colour);
void img_line(IMG* img, int x1, int y1, int x2, int y2, uint32_t colour);
void img_ellipse(IMG* img, int cx, int cy, int rx, int ry, uint32_t colour);
void img_replace_colour(IMG* img, uint32_t from, uint32_t to);

// Copies and blits: source first, destination second.
void img_copy(const IMG* src, IMG* dst);                                                     // same size only
void img_blit(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h);       // 0 transparent
void img_copy_rect(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h);  // opaque
void img_draw(const IMG* src, IMG* dst);  // whole source at (src->x, src->y), 0 transparent
void img_column_wrap(const IMG* src, IMG* dst, int sx, int dx, int dy);
void img_and(const IMG* mask, IMG* dst);  // same size only
void img_invert(IMG* img);

// Clips a rectangle of w x h pixels at (sx, sy) in src and (dx, dy) in dst so that
// only pairs inside both images remain; false when nothing remains. The shared
// clipping of every rectangle copy.
bool img_clip_rect(const IMG* src, const IMG* dst, int& sx, int& sy, int& dx, int& dy, int& w, int& h);

void img_error();
