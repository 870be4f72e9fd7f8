// Integer 2D points and vectors carrying a colour.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;

struct VEC2D {
  int32_t x;        // horizontal coordinate or component, pixels
  int32_t y;        // vertical coordinate or component, pixels (downwards)
  uint32_t colour;  // 0x00RRGGBB; the colour of a line that starts here
};

extern const INFO vec2d_info;
extern const unsigned char vec2d_debug;

// New vector (0, 0) in white; null when memory runs out.
VEC2D* vec2d_new();
void vec2d_free(VEC2D** owner);
// dst takes src's x, y and colour.
void vec2d_copy(const VEC2D* src, VEC2D* dst);
// v += w (the second argument changes).
void vec2d_add(const VEC2D* w, VEC2D* v);
// v -= w (the first argument changes).
void vec2d_sub(VEC2D* v, const VEC2D* w);
// Per-axis scale: v.x *= m.x, v.y *= m.y.
void vec2d_mul(VEC2D* v, const VEC2D* m);
// Both components divided by d, truncating toward zero; d = 0 is refused.
void vec2d_div(VEC2D* v, int d);
// Rotation about the origin by a sine-table angle (1024 per turn); 0 leaves v as it is.
void vec2d_rotate(VEC2D* v, int angle);
// x*x + y*y; -1 for a null vector.
int vec2d_length2(const VEC2D* v);
// One pixel at (x, y) in the vector's colour.
void vec2d_plot(const VEC2D* v, IMG* img);
void vec2d_error();
