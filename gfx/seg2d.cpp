/*
 * Handles a line segment as a pair of separately allocated end points. Nearly all the arithmetic
 * is left to the vec2d functions, applied to one end and then the other, so their rules on null
 * and overflow hold here too. Copying writes values into the ends the destination already owns and
 * never shares pointers.
 */
#include "gfx/seg2d.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/img.h"

const INFO seg2d_info = {{"SEG2D   ", "20140721", info_author, "C       ", "CODE    "}};
const unsigned char seg2d_debug = 0;

void seg2d_error() {
  if (seg2d_debug) std::fputs("SEG2D error\n", stdout);
}

SEG2D* seg2d_new() {
  SEG2D* s = static_cast<SEG2D*>(std::calloc(1, sizeof(SEG2D)));
  if (s) {
    s->a = vec2d_new();
    s->b = vec2d_new();
  }
  // calloc left both ends null, so this cleanup can tell which of them were allocated.
  if (!s || !s->a || !s->b) {
    if (s) {
      if (s->a) vec2d_free(&s->a);
      if (s->b) vec2d_free(&s->b);
      std::free(s);
    }
    seg2d_error();
    return nullptr;
  }
  s->b->x = 1;
  s->b->y = 1;
  return s;
}

void seg2d_free(SEG2D** owner) {
  if (!owner || !*owner) {
    seg2d_error();
    return;
  }
  SEG2D* s = *owner;
  if (s->a) vec2d_free(&s->a);
  if (s->b) vec2d_free(&s->b);
  std::free(s);
  *owner = nullptr;
}

void seg2d_copy(const SEG2D* src, SEG2D* dst) {
  if (!src || !dst) {
    seg2d_error();
    return;
  }
  vec2d_copy(src->a, dst->a);
  vec2d_copy(src->b, dst->b);
}

void seg2d_draw(const SEG2D* s, IMG* img) {
  if (!s || !s->a || !s->b) {
    seg2d_error();
    return;
  }
  img_line(img, s->a->x, s->a->y, s->b->x, s->b->y, s->a->colour);
}

void seg2d_rotate(SEG2D* s, int angle) {
  if (!s) {
    seg2d_error();
    return;
  }
  // Both ends turn about the coordinate origin, not the segment's middle, so a segment away from
  // the origin also changes place.
  vec2d_rotate(s->a, angle);
  vec2d_rotate(s->b, angle);
}

void seg2d_translate(SEG2D* s, const VEC2D* v) {
  if (!s || !v) {
    seg2d_error();
    return;
  }
  // v must not be one of this segment's own ends, as the first addition would change it before the
  // second.
  vec2d_add(v, s->a);
  vec2d_add(v, s->b);
}

void seg2d_mul(SEG2D* s, const VEC2D* m) {
  if (!s || !m) {
    seg2d_error();
    return;
  }
  vec2d_mul(s->a, m);
  vec2d_mul(s->b, m);
}
