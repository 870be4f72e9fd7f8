// Circles: outline, filled disc and contact test.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;
struct VEC2D;

struct CIRCLE {
  VEC2D* centre;   // owned; its colour is unused
  int32_t radius;  // drawing uses its absolute value
  uint32_t colour;
};

extern const INFO circle_info;
extern const unsigned char circle_debug;

// Centre (0, 0), radius 1, white; null if memory runs out.
CIRCLE* circle_new();
void circle_free(CIRCLE** owner);
void circle_copy(const CIRCLE* source, CIRCLE* destination);
void circle_draw(const CIRCLE* circle, IMG* image);
void circle_fill(const CIRCLE* circle, IMG* image);
// True when the circles touch or overlap.
bool circle_overlaps(const CIRCLE* a, const CIRCLE* b);
void circle_error();
