/*
 * Provides in-place arithmetic on integer vectors that also carry a colour. Operations change one
 * operand directly and leave its colour alone; only vec2d_copy transfers it. Sums and products go
 * through the wrap helpers because plain signed overflow is undefined in C++, while rotation works
 * in 64 bits with the sine table.
 */
#include "gfx/vec2d.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/sine.h"
#include "core/wrap.h"
#include "gfx/img.h"

const INFO vec2d_info = {{"VEC2D   ", "20140721", info_author, "C       ", "CODE    "}};
// The switch is on here, so each refused call prints a line to stdout.
const unsigned char vec2d_debug = 1;

void vec2d_error() {
  if (vec2d_debug) std::fputs("VEC2D error\n", stdout);
}

VEC2D* vec2d_new() {
  VEC2D* v = static_cast<VEC2D*>(std::calloc(1, sizeof(VEC2D)));
  if (!v) {
    vec2d_error();
    return nullptr;
  }
  v->colour = 0xFFFFFF;
  return v;
}

void vec2d_free(VEC2D** owner) {
  if (!owner || !*owner) {
    vec2d_error();
    return;
  }
  std::free(*owner);
  *owner = nullptr;
}

void vec2d_copy(const VEC2D* src, VEC2D* dst) {
  if (!src || !dst) {
    vec2d_error();
    return;
  }
  dst->x = src->x;
  dst->y = src->y;
  dst->colour = src->colour;
}

void vec2d_add(const VEC2D* w, VEC2D* v) {
  if (!w || !v) {
    vec2d_error();
    return;
  }
  v->x = wrap_add(v->x, w->x);
  v->y = wrap_add(v->y, w->y);
}

void vec2d_sub(VEC2D* v, const VEC2D* w) {
  if (!v || !w) {
    vec2d_error();
    return;
  }
  v->x = wrap_sub(v->x, w->x);
  v->y = wrap_sub(v->y, w->y);
}

void vec2d_mul(VEC2D* v, const VEC2D* m) {
  if (!v || !m) {
    vec2d_error();
    return;
  }
  v->x = wrap_mul(v->x, m->x);
  v->y = wrap_mul(v->y, m->y);
}

// Truncating division; the one quotient that does not fit (INT32_MIN / -1) wraps.
static int32_t div_trunc(int32_t a, int32_t d) {
  if (d == -1) return wrap_neg(a);
  return a / d;
}

void vec2d_div(VEC2D* v, int d) {
  if (!v || d == 0) {
    vec2d_error();
    return;
  }
  v->x = div_trunc(v->x, d);
  v->y = div_trunc(v->y, d);
}

void vec2d_rotate(VEC2D* v, int angle) {
  if (!v) {
    vec2d_error();
    return;
  }
  // Only a literal 0 takes this exit; a full turn of 1024 still goes through the table and the
  // shift.
  if (angle == 0) return;
  const int64_t s = sine_table[angle & sine_mask];
  // Cosine is the sine a quarter turn, 256 entries, ahead. The angle is widened first because
  // adding 256 near INT_MAX would overflow an int.
  const int64_t c = sine_table[(static_cast<int64_t>(angle) + 256) & sine_mask];
  // Both results need the old coordinates, so they are saved before v->x is overwritten.
  const int64_t x = v->x;
  const int64_t y = v->y;
  // 64-bit products: exact for every coordinate, equal to the 32-bit form
  // wherever that one does not overflow (|x|, |y| < 65536).
  v->x = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>((c * x - s * y) >> 15)));
  // The shift treats 32768 as one: with s = 32768 and c = 0, (10, 0) becomes (0, 10).
  v->y = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>((s * x + c * y) >> 15)));
}

int vec2d_length2(const VEC2D* v) {
  if (!v) {
    vec2d_error();
    return -1;
  }
  // The sum is exact while both components lie within 32767 of zero. The null result -1 stays
  // distinct even after wrapping, since two squares never add up to 3 modulo 4.
  return wrap_add(wrap_mul(v->x, v->x), wrap_mul(v->y, v->y));
}

void vec2d_plot(const VEC2D* v, IMG* img) {
  if (!v) {
    vec2d_error();
    return;
  }
  img_set_pixel(img, v->x, v->y, v->colour);
}
