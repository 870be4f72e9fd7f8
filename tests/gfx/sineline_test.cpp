/*
 * Tests an animated curve whose points are the sum of three sine waves per axis around the centre
 * of a box. Random draws choose the phases and steps; each step call then works out the amplitudes
 * from the size, fills the points and advances the phases. The random sequence is replayed from a
 * known seed to check which draw feeds which field. Elsewhere phases or points are set by hand,
 * after any call that would randomise or clear them, so that results can be worked out exactly.
 */
#include "gfx/sineline.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "gfx/img.h"
#include "image_fixture.h"

namespace {

// Records what the generator yields after a seed. It leaves the generator advanced, so a caller
// seeds again with the same value to replay the sequence.
std::vector<int> raw_draws(unsigned seed, int n) {
  random_seed(seed);
  std::vector<int> v;
  for (int i = 0; i < n; i++) v.push_back(random_raw());
  return v;
}

// Must follow sineline_new or sineline_set_count, since both randomise these fields. Amplitudes
// need no reset because each step recomputes them.
void zero_phases(SINELINE* s) {
  for (int w = 0; w < 3; w++) {
    s->phase[w] = {0, 0, 0};
    s->phase_step[w] = {0, 0, 0};
    s->point_step[w] = {0, 0, 0};
  }
}

// Both images must have the same size, as only the first one's dimensions are used.
bool same_pixels(const IMG* a, const IMG* b) {
  for (int i = 0; i < a->width * a->height; i++)
    if (a->pixels[i] != b->pixels[i]) return false;
  return true;
}

TEST(SineLine, NewHasSixteenZeroPointsAndTakesTwoSetsOfDraws) {
  const std::vector<int> v = raw_draws(99, 37);
  random_seed(99);
  SINELINE* s = sineline_new();
  ASSERT_NE(s, nullptr);
  // Its point count randomises once, then it randomises again.
  EXPECT_EQ(random_raw(), v[36]);
  EXPECT_EQ(s->phase[0].x, v[18] % 1024);
  EXPECT_EQ(s->count, 16);
  EXPECT_EQ(s->colour, 0xFF0000u);
  EXPECT_EQ(s->size.x, 256);
  EXPECT_EQ(s->size.y, 256);
  EXPECT_EQ(s->size.z, 256);
  for (int i = 0; i < 32; i++) EXPECT_EQ(s->points[i], 0);
  sineline_free(&s);
  EXPECT_EQ(s, nullptr);
}

TEST(SineLine, RandomiseDrawsEighteenRawValuesInOrder) {
  SINELINE* s = sineline_new();
  // Amplitudes are a half, a quarter and an eighth of the size: 100, 50, 25 across and 60, 30, 15
  // down.
  s->size = {200, 120, 0};
  const std::vector<int> r = raw_draws(4242, 19);
  random_seed(4242);
  sineline_randomise(s);
  EXPECT_EQ(random_raw(), r[18]);

  struct Expected {
    int32_t phase_x, phase_y, step_x, step_y, point_x, point_y, amp_x, amp_y;
  };
  // Within a wave the draws go to phase, phase step and point step, x before y each time. The
  // second wave's steps are negated, so it runs against the other two.
  const Expected e[3] = {
      {r[0] % 1024, r[1] % 1024, r[2] % 16 + 3, r[3] % 16 + 3, r[4] % 8 + 5, r[5] % 8 + 6, 100, 60},
      {r[6] % 1024, r[7] % 1024, -(r[8] % 8 + 2), -(r[9] % 8 + 2), -(r[10] % 16 + 6), -(r[11] % 16 + 7), 50, 30},
      {r[12] % 1024, r[13] % 1024, r[14] % 4 + 1, r[15] % 4 + 1, r[16] % 32 + 7, r[17] % 32 + 8, 25, 15},
  };
  for (int w = 0; w < 3; w++) {
    SCOPED_TRACE(w);
    EXPECT_EQ(s->phase[w].x, e[w].phase_x);
    EXPECT_EQ(s->phase[w].y, e[w].phase_y);
    EXPECT_EQ(s->phase_step[w].x, e[w].step_x);
    EXPECT_EQ(s->phase_step[w].y, e[w].step_y);
    EXPECT_EQ(s->point_step[w].x, e[w].point_x);
    EXPECT_EQ(s->point_step[w].y, e[w].point_y);
    EXPECT_EQ(s->amplitude[w].x, e[w].amp_x);
    EXPECT_EQ(s->amplitude[w].y, e[w].amp_y);
  }
  sineline_free(&s);
}

TEST(SineLine, StepSumsThreeWavesAroundTheCentre) {
  SINELINE* s = sineline_new();
  sineline_set_count(s, 3);
  zero_phases(s);
  // A full turn is 1024, so 256 is a peak and 768 a trough. Point i is sampled at phase + i *
  // point_step, which leaves point 0 at phase 0, on the centre.
  s->point_step[0] = {256, 768, 0};  // point 1: wave 1 at its peak in x, its trough in y
  s->point_step[1] = {256, 0, 0};    // point 1: waves 2 and 3 at their peaks in x
  s->point_step[2] = {256, 0, 0};
  sineline_step(s);
  EXPECT_EQ(s->points[0], 128);
  EXPECT_EQ(s->points[1], 128);
  // (128 + 64 + 32) * 32766 >> 16 = 111
  EXPECT_EQ(s->points[2], 128 + 111);
  // 128 * -32766 >> 16 rounds down to -64
  EXPECT_EQ(s->points[3], 128 - 64);
  // point 2: x phases at 512 (0), y phase 1536 wraps to 512
  EXPECT_EQ(s->points[4], 128);
  EXPECT_EQ(s->points[5], 128);

  // Amplitudes and centre come from the size at every step.
  s->size = {100, 60, 0};
  sineline_step(s);
  EXPECT_EQ(s->amplitude[0].x, 50);
  EXPECT_EQ(s->amplitude[1].x, 25);
  EXPECT_EQ(s->amplitude[2].x, 12);
  EXPECT_EQ(s->amplitude[2].y, 7);
  EXPECT_EQ(s->points[0], 50);
  EXPECT_EQ(s->points[1], 30);
  EXPECT_EQ(s->points[2], 50 + (87 * 32766 >> 16));
  sineline_free(&s);
}

TEST(SineLine, PhasesStayInRangeWithAnySteps) {
  SINELINE* s = sineline_new();
  const int32_t steps[3][2] = {{19, 1023}, {-9, -1000}, {INT_MAX, INT_MIN}};
  int32_t start[3][2];
  for (int w = 0; w < 3; w++) {
    s->phase_step[w] = {steps[w][0], steps[w][1], 0};
    start[w][0] = s->phase[w].x;
    start[w][1] = s->phase[w].y;
  }
  // Multiplying these by a point number up to 15 leaves the 32-bit range, and the points must
  // still be valid.
  s->point_step[0] = {INT_MIN, INT_MAX, 0};
  const int n = 1000;
  for (int i = 0; i < n; i++) sineline_step(s);
  for (int w = 0; w < 3; w++) {
    for (int a = 0; a < 2; a++) {
      const int32_t phase = a ? s->phase[w].y : s->phase[w].x;
      // The sum needs 64 bits, as 1000 * INT_MAX does not fit in 32. The remainder keeps the sign
      // of the sum, so negative ones are moved up into 0 to 1023.
      int64_t expected = (start[w][a] + static_cast<int64_t>(n) * steps[w][a]) % 1024;
      if (expected < 0) expected += 1024;
      EXPECT_EQ(phase, expected) << "wave " << w << " axis " << a;
    }
  }
  for (int i = 0; i < 2 * s->count; i++) {
    // The amplitudes add up to 128 + 64 + 32 = 224 and the scaling halves that, so a point strays
    // at most 112 from the centre 128.
    ASSERT_GE(s->points[i], 16);
    ASSERT_LE(s->points[i], 240);
  }
  sineline_free(&s);
}

TEST(SineLine, SetCountRandomisesAndRefusesBadCounts) {
  SINELINE* s = sineline_new();
  // Drawn values here lie between 5 and 12, so 999 survives only if nothing was randomised. The
  // step fills the points with nonzero values first, which gives the zero check below its meaning.
  s->point_step[0].x = 999;
  sineline_step(s);
  sineline_set_count(s, 5);
  EXPECT_EQ(s->count, 5);
  EXPECT_NE(s->point_step[0].x, 999);
  for (int i = 0; i < 10; i++) EXPECT_EQ(s->points[i], 0);

  int32_t* points = s->points;
  s->point_step[0].x = 999;
  // 0x10000000 points of two 4-byte coordinates need 2^31 bytes, one more than INT32_MAX. A
  // refused count changes nothing: same array, same count, no new draws.
  for (int32_t n : {0, -1, INT_MIN, INT_MAX, 0x10000000}) {
    sineline_set_count(s, n);
    EXPECT_EQ(s->count, 5) << n;
    EXPECT_EQ(s->points, points) << n;
    EXPECT_EQ(s->point_step[0].x, 999) << n;
  }
  sineline_free(&s);
}

TEST(SineLine, EllipsesAtEveryPointButTheLast) {
  SINELINE* s = sineline_new();
  sineline_set_count(s, 2);
  s->colour = 0x00FF8040;
  s->points[0] = 160;  // dx 32, dy 8 from the centre (128, 128)
  s->points[1] = 136;
  s->points[2] = 40;
  s->points[3] = 40;
  IMG* img = make_image(256, 256);
  IMG* expected = make_image(256, 256);
  sineline_draw_ellipses(s, img);
  img_ellipse(expected, 160, 136, 16 + 0, 4 + 2, 0x00FF8040);
  // 0x00FF8040 shifted left by 2 is 0x03FE0100, so bits spill into the top byte.
  img_ellipse(expected, 160, 136, 0 + 4, 2 + 1, 0x03FE0100);  // the colour shifted, unmasked
  EXPECT_TRUE(same_pixels(img, expected));

  // A single point is also the last one, so nothing may be drawn although it lies away from the
  // centre.
  sineline_set_count(s, 1);
  s->points[0] = 10;
  s->points[1] = 10;
  img_clear(img, 0);
  img_clear(expected, 0);
  sineline_draw_ellipses(s, img);
  EXPECT_TRUE(same_pixels(img, expected));
  sineline_free(&s);
  img_free(&img);
  img_free(&expected);
}

TEST(SineLine, RefusesMissingRecordPointsOrImage) {
  IMG* img = make_image(8, 8);
  sineline_step(nullptr);
  sineline_randomise(nullptr);
  sineline_set_count(nullptr, 4);
  sineline_draw_ellipses(nullptr, img);
  sineline_free(nullptr);
  SINELINE* none = nullptr;
  sineline_free(&none);

  SINELINE* s = sineline_new();
  sineline_draw_ellipses(s, nullptr);
  // Takes the array away while count stays 16, so the null pointer itself has to be noticed;
  // sineline_free must then cope with it as well.
  std::free(s->points);
  s->points = nullptr;
  sineline_step(s);
  sineline_draw_ellipses(s, img);
  for (int i = 0; i < 64; i++) EXPECT_EQ(img->pixels[i], 0u);
  sineline_free(&s);
  img_free(&img);
}

}  // namespace
