// Line segments of two owned end points, drawn in the first point's colour.
#pragma once
#include "core/info.h"
#include "gfx/vec2d.h"

struct IMG;

struct SEG2D {
  VEC2D* a;  // first end; its colour is the segment's colour
  VEC2D* b;  // second end; its colour is kept but not drawn
};

extern const INFO seg2d_info;
extern const unsigned char seg2d_debug;

// New segment (0, 0)-(1, 1), both ends white; null when memory runs out.
SEG2D* seg2d_new();
// Frees both ends (those not null) and the record.
void seg2d_free(SEG2D** owner);
void seg2d_copy(const SEG2D* src, SEG2D* dst);
void seg2d_draw(const SEG2D* s, IMG* img);
void seg2d_rotate(SEG2D* s, int angle);
void seg2d_translate(SEG2D* s, const VEC2D* v);
void seg2d_mul(SEG2D* s, const VEC2D* m);
void seg2d_error();
