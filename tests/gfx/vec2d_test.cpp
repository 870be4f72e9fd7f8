/*
 * Covers a small integer vector with a colour: creation, rotation through a 1024-step sine table,
 * per-axis arithmetic, copying and plotting. Operations write their result into one of their
 * arguments, and which one differs between them. Many expected values exist to fix rounding,
 * wrap-around and refusal at the edges of the integer range.
 */
#include "gfx/vec2d.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "gfx/img.h"

namespace {

// Owns one vector for the length of a scope, so a failed check cannot leak it. Copying a Vec would
// free the same record twice; the tests construct each one in place.
struct Vec {
  VEC2D* v = vec2d_new();
  Vec(int x, int y) {
    v->x = x;
    v->y = y;
  }
  ~Vec() { vec2d_free(&v); }
};

TEST(Vec2d, NewIsWhiteOrigin) {
  Vec v(0, 0);
  VEC2D* n = vec2d_new();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->x, 0);
  EXPECT_EQ(n->y, 0);
  EXPECT_EQ(n->colour, 0xFFFFFFu);
  vec2d_free(&n);
  EXPECT_EQ(n, nullptr);
}

TEST(Vec2d, RotateByTableAngles) {
  struct Case {
    // The table peaks at 32766 against a scale of 32768, so 100 becomes 99.99, rounded down to 99,
    // and -99.99 becomes -100. Angle 1024 shrinks although it masks to 0, so the exact case is
    // decided on the unmasked angle. 100000 * 32766 exceeds 32 bits, hence the wide cases.
    int x, y, angle, ex, ey;
  } cases[] = {
      {100, 0, 0, 100, 0},     // angle 0 keeps the exact value
      {100, 0, 256, 0, 99},    // quarter turn, shrunk by the 32766 peak
      {100, 0, 1024, 99, 0},   // full turn still shrinks
      {100, 0, 512, -100, 0},  // rounding toward minus infinity
      {-7, 5, 0, -7, 5},
      // Beyond the 16-bit range the rotation stays exact instead of overflowing.
      {100000, 0, 256, 0, 99993},
      {0, 100000, 256, -99994, 0},
      {70000, 70000, 256, -69996, 69995},
  };
  for (const auto& c : cases) {
    Vec v(c.x, c.y);
    v.v->colour = 0x123456;
    vec2d_rotate(v.v, c.angle);
    EXPECT_EQ(v.v->x, c.ex) << c.x << "," << c.y << " by " << c.angle;
    EXPECT_EQ(v.v->y, c.ey) << c.x << "," << c.y << " by " << c.angle;
    EXPECT_EQ(v.v->colour, 0x123456u);
  }
}

TEST(Vec2d, NegativeAndHugeAnglesWrapToTheTable) {
  Vec a(37, -91), b(37, -91), c(37, -91), d(37, -91);
  // Masking with 1023 turns -256 into 768, the same table entry.
  vec2d_rotate(a.v, -256);
  vec2d_rotate(b.v, 768);
  EXPECT_EQ(a.v->x, b.v->x);
  EXPECT_EQ(a.v->y, b.v->y);
  vec2d_rotate(c.v, INT_MAX);  // INT_MAX & 1023 = 1023
  vec2d_rotate(d.v, 1023);
  EXPECT_EQ(c.v->x, d.v->x);
  EXPECT_EQ(c.v->y, d.v->y);
}

TEST(Vec2d, ArithmeticChangesTheDocumentedArgument) {
  Vec v(10, 20), w(3, 4);
  // Addition changes its second argument, whereas subtraction, multiplication and division change
  // their first.
  vec2d_add(w.v, v.v);
  EXPECT_EQ(v.v->x, 13);
  EXPECT_EQ(v.v->y, 24);
  EXPECT_EQ(w.v->x, 3);
  EXPECT_EQ(w.v->y, 4);
  vec2d_sub(v.v, w.v);
  EXPECT_EQ(v.v->x, 10);
  EXPECT_EQ(v.v->y, 20);
  EXPECT_EQ(w.v->x, 3);
  Vec m(-2, 3);
  vec2d_mul(v.v, m.v);
  EXPECT_EQ(v.v->x, -20);
  EXPECT_EQ(v.v->y, 60);
  EXPECT_EQ(vec2d_length2(v.v), 400 + 3600);

  Vec big(INT_MAX, 1);
  // Source and destination may be the same record. INT_MAX doubled wraps to -2.
  vec2d_add(big.v, big.v);  // wraps instead of overflowing
  EXPECT_EQ(big.v->x, -2);
}

TEST(Vec2d, DivisionTruncatesAndRefusesZero) {
  Vec v(-7, 7);
  vec2d_div(v.v, 2);
  // Division truncates toward zero, -3.5 to -3, unlike rotation, which rounds down.
  EXPECT_EQ(v.v->x, -3);
  EXPECT_EQ(v.v->y, 3);
  vec2d_div(v.v, 0);
  EXPECT_EQ(v.v->x, -3);
  EXPECT_EQ(v.v->y, 3);
  Vec m(INT_MIN, 6);
  vec2d_div(m.v, -1);
  // The true quotient, 2^31, does not fit, so the value wraps back to INT_MIN.
  EXPECT_EQ(m.v->x, INT_MIN);
  EXPECT_EQ(m.v->y, -6);
}

TEST(Vec2d, CopyAndPlot) {
  Vec src(3, 2), dst(0, 0);
  src.v->colour = 0xABCDEF;
  vec2d_copy(src.v, dst.v);
  EXPECT_EQ(dst.v->x, 3);
  EXPECT_EQ(dst.v->y, 2);
  EXPECT_EQ(dst.v->colour, 0xABCDEFu);
  IMG* img = img_new();
  vec2d_plot(dst.v, img);
  EXPECT_EQ(img_get_pixel(img, 3, 2), 0xABCDEFu);
  dst.v->x = -1;
  vec2d_plot(dst.v, img);  // clipped by the image
  img_free(&img);
}

TEST(Vec2d, NullRecordsReportAndDoNothing) {
  Vec v(5, 6);
  testing::internal::CaptureStdout();
  vec2d_copy(nullptr, v.v);
  vec2d_add(nullptr, v.v);
  vec2d_sub(v.v, nullptr);
  vec2d_mul(nullptr, v.v);
  vec2d_div(nullptr, 2);
  vec2d_rotate(nullptr, 5);
  vec2d_plot(nullptr, nullptr);
  // -1 sets the failure apart from 0, the squared length of the origin.
  EXPECT_EQ(vec2d_length2(nullptr), -1);
  vec2d_free(nullptr);
  VEC2D* none = nullptr;
  vec2d_free(&none);
  std::string out = testing::internal::GetCapturedStdout();
  std::string expected;
  // One line for each of the ten calls above, including both forms of vec2d_free.
  for (int i = 0; i < 10; ++i) expected += "VEC2D error\n";
  EXPECT_EQ(out, expected);  // the debug flag is set: every failure prints
  EXPECT_EQ(v.v->x, 5);
  EXPECT_EQ(v.v->y, 6);
}

}  // namespace
