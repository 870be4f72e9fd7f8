// A path of points, each the sum of three sine waves per axis.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;

struct SINELINE_VEC {
  int32_t x;
  int32_t y;
  int32_t z;  // stored, never used
};

struct SINELINE {
  SINELINE_VEC origin;         // unused
  SINELINE_VEC size;           // area of the curve; centre (size.x >> 1, size.y >> 1)
  SINELINE_VEC phase[3];       // running phase of each wave, 0 .. 1023
  SINELINE_VEC phase_step[3];  // added to phase per step
  SINELINE_VEC point_step[3];  // added from one point to the next
  SINELINE_VEC amplitude[3];
  uint32_t colour;
  int32_t count;    // number of points
  int32_t* points;  // owned; x and y of point i at 2i and 2i + 1
};

extern const INFO sineline_info;
extern const unsigned char sineline_debug;

// Size 256, 16 points, red, random waves; null if memory runs out.
SINELINE* sineline_new();
void sineline_free(SINELINE** owner);
// New zeroed array of n points, then sineline_randomise; n must be positive.
void sineline_set_count(SINELINE* line, int32_t n);
// New random phases and steps (18 random_raw draws) and amplitudes from the size.
void sineline_randomise(SINELINE* line);
// Recomputes all points, then advances the phases.
void sineline_step(SINELINE* line);
// Two ellipse outlines at every point but the last.
void sineline_draw_ellipses(const SINELINE* line, IMG* image);
void sineline_error();
