// A line-font text whose letters bounce one after another on a sine.
#pragma once
#include <cstdint>

#include "core/info.h"

struct IMG;
struct LFONT;

struct LOGOFLY {
  int32_t x;  // pen x of the first letter
  int32_t y;  // base line
  int32_t reserved0;
  int32_t reserved1;
  int32_t reserved2;
  int32_t reserved3;
  int32_t phase;        // sine index of the first letter, 0 .. 511
  int32_t phase_speed;  // added to phase per step
  int32_t spacing;      // phase difference between letters
  int32_t amplitude;    // a letter rises by (sine * amplitude) >> 15
  const char* text;     // zero-terminated, not owned; at most 40 letters drawn
  uint32_t colour;
  LFONT* pen;  // not owned; letters go into the pen's own target
  int32_t reserved4;
  int32_t reserved5;
  IMG* target;  // must be set for drawing
};

extern const INFO logofly_info;
extern const char logofly_default_text[];  // "ZELT"
extern const unsigned char logofly_debug;

// Zeroed record, then logofly_randomize; null if memory runs out.
LOGOFLY* logofly_new();
// Phase 0, random speed, spacing and amplitude (three rnd draws), white, default text.
void logofly_randomize(LOGOFLY* logo);
void logofly_free(LOGOFLY** owner);
void logofly_draw(LOGOFLY* logo);
void logofly_step(LOGOFLY* logo);
void logofly_error();
