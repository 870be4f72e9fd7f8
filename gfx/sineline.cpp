/*
 * Computes a moving curve by summing three sine waves per axis and draws ellipses along it.
 * sineline_set_count allocates the points and picks random waves, sineline_step fills the points
 * from the current phases and then advances them, and sineline_draw_ellipses reads the stored
 * points. Until the first step after a new count, all points are zero. A failed allocation leaves
 * points null, and stepping and drawing then refuse.
 */
#include "gfx/sineline.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/random.h"
#include "core/sine.h"
#include "core/wrap.h"
#include "gfx/img.h"

const INFO sineline_info = {{"SINELINE", nullptr, info_author, "C       ", "CODE    "}};
const unsigned char sineline_debug = 0;

void sineline_error() {
  if (sineline_debug) std::fputs("SINELINE error\n", stdout);
}

SINELINE* sineline_new() {
  SINELINE* line = new (std::nothrow) SINELINE{};
  if (!line) {
    sineline_error();
    return nullptr;
  }
  // The size must be set before the count, because sineline_set_count calls sineline_randomise,
  // which derives the amplitudes from it.
  line->size = {256, 256, 256};
  sineline_set_count(line, 16);
  line->colour = 0xFF0000;
  // These are a second set of draws: creating a line takes 36 random numbers, and the waves from
  // the last 18 remain.
  sineline_randomise(line);
  return line;
}

void sineline_free(SINELINE** owner) {
  if (!owner || !*owner) {
    sineline_error();
    return;
  }
  std::free((*owner)->points);
  delete *owner;
  *owner = nullptr;
}

// Largest point count whose array (two int32 per point) has a size and
// indices that fit.
static constexpr int32_t sineline_max_count = 0x0FFFFFFF;

void sineline_set_count(SINELINE* line, int32_t n) {
  // A refused count leaves the old array, the waves and the random sequence untouched.
  if (!line || n <= 0 || n > sineline_max_count) {
    sineline_error();
    return;
  }
  std::free(line->points);
  line->count = n;
  line->points = static_cast<int32_t*>(std::calloc(2 * static_cast<size_t>(n), sizeof(int32_t)));
  if (!line->points) {
    line->count = 0;
    sineline_error();
  }
  sineline_randomise(line);
}

void sineline_randomise(SINELINE* line) {
  if (!line) {
    sineline_error();
    return;
  }
  SINELINE_VEC* phase = line->phase;
  SINELINE_VEC* phase_step = line->phase_step;
  SINELINE_VEC* point_step = line->point_step;
  SINELINE_VEC* amplitude = line->amplitude;
  const SINELINE_VEC& size = line->size;

  // The order of the draws decides which number lands in which field, so reordering these lines
  // changes the curve obtained from a given random sequence.
  phase[0].x = random_raw() % 1024;
  phase[0].y = random_raw() % 1024;
  phase_step[0].x = random_raw() % 16 + 3;
  phase_step[0].y = random_raw() % 16 + 3;
  point_step[0].x = random_raw() % 8 + 5;
  point_step[0].y = random_raw() % 8 + 6;
  amplitude[0].x = size.x / 2;
  amplitude[0].y = size.y / 2;

  phase[1].x = random_raw() % 1024;
  phase[1].y = random_raw() % 1024;
  // The second wave's steps are negated so that it runs against the other two; phase_wrap brings
  // the falling phases back into range, for example -3 to 1021.
  phase_step[1].x = -(random_raw() % 8 + 2);
  phase_step[1].y = -(random_raw() % 8 + 2);
  point_step[1].x = -(random_raw() % 16 + 6);
  point_step[1].y = -(random_raw() % 16 + 7);
  amplitude[1].x = size.x / 4;
  amplitude[1].y = size.y / 4;

  phase[2].x = random_raw() % 1024;
  phase[2].y = random_raw() % 1024;
  phase_step[2].x = random_raw() % 4 + 1;
  phase_step[2].y = random_raw() % 4 + 1;
  point_step[2].x = random_raw() % 32 + 7;
  point_step[2].y = random_raw() % 32 + 8;
  amplitude[2].x = size.x / 8;
  amplitude[2].y = size.y / 8;
}

// v mod 1024, non-negative, for any 32-bit v.
static int32_t phase_wrap(int32_t v) { return v & 1023; }

void sineline_step(SINELINE* line) {
  if (!line || !line->points) {
    sineline_error();
    return;
  }
  for (int w = 0; w < 3; w++) {
    // Amplitudes are derived again from the size on each step, so a changed size takes effect here
    // and a directly edited amplitude is overwritten. A size of 256 gives 128, 64 and 32.
    line->amplitude[w].x = line->size.x >> (w + 1);
    line->amplitude[w].y = line->size.y >> (w + 1);
  }
  const int64_t cx = line->size.x >> 1;
  const int64_t cy = line->size.y >> 1;
  int32_t px[3];
  int32_t py[3];
  // These copies advance from point to point, while the stored phases keep describing point 0
  // until the loop is done.
  for (int w = 0; w < 3; w++) {
    px[w] = line->phase[w].x;
    py[w] = line->phase[w].y;
  }
  for (int32_t i = 0; i < line->count; i++) {
    int64_t sx = 0;
    int64_t sy = 0;
    for (int w = 0; w < 3; w++) {
      sx += static_cast<int64_t>(line->amplitude[w].x) * sine_table[px[w] & sine_mask];
      sy += static_cast<int64_t>(line->amplitude[w].y) * sine_table[py[w] & sine_mask];
    }
    // The waves are summed in 64 bits and shifted once, so their fractions are not lost
    // separately. With amplitude 128, a table value of 32768 adds 128 * 32768 >> 16 = 64 to the
    // centre.
    line->points[2 * i] = static_cast<int32_t>(cx + (sx >> 16));
    line->points[2 * i + 1] = static_cast<int32_t>(cy + (sy >> 16));
    for (int w = 0; w < 3; w++) {
      px[w] = phase_wrap(wrap_add(px[w], line->point_step[w].x));
      py[w] = phase_wrap(wrap_add(py[w], line->point_step[w].y));
    }
  }
  // The phases advance once per call whatever the point count, so the count does not affect the
  // speed of the animation.
  for (int w = 0; w < 3; w++) {
    line->phase[w].x = phase_wrap(wrap_add(line->phase[w].x, line->phase_step[w].x));
    line->phase[w].y = phase_wrap(wrap_add(line->phase[w].y, line->phase_step[w].y));
  }
}

void sineline_draw_ellipses(const SINELINE* line, IMG* image) {
  if (!line || !line->points || !image) {
    sineline_error();
    return;
  }
  if (img_hidden(image)) return;
  const int64_t hx = line->size.x / 2;
  const int64_t hy = line->size.y / 2;
  for (int32_t i = 0; i < line->count - 1; i++) {
    // Both ellipses grow with the point's distance from the centre. For size 256 and point (192,
    // 128), dx is 64 and dy 0, so the first gets 32 and 4 and the second 8 and 4.
    const int32_t x = line->points[2 * i];
    const int32_t y = line->points[2 * i + 1];
    const int64_t dx = x - hx < 0 ? hx - x : x - hx;
    const int64_t dy = y - hy < 0 ? hy - y : y - hy;
    img_ellipse(image, x, y, static_cast<int32_t>((dx >> 1) + (dy >> 4)), static_cast<int32_t>((dy >> 1) + (dx >> 4)),
                line->colour);
    img_ellipse(image, x, y, static_cast<int32_t>((dy >> 4) + (dx >> 3)), static_cast<int32_t>((dx >> 4) + (dy >> 3)),
                line->colour << 2);
  }
}
