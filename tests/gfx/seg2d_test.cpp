/*
 * Exercises a line segment made of two separately allocated end points, each with its own position
 * and colour. Drawing and the transforms are checked through the coordinates and pixels they
 * leave. Transforms change the segment in place and apply the same operation to both ends, so
 * their results build on one another in call order.
 */
#include "gfx/seg2d.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/img.h"

namespace {

TEST(Seg2d, NewIsUnitDiagonal) {
  SEG2D* s = seg2d_new();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->a->x, 0);
  EXPECT_EQ(s->a->y, 0);
  EXPECT_EQ(s->b->x, 1);
  EXPECT_EQ(s->b->y, 1);
  EXPECT_EQ(s->a->colour, 0xFFFFFFu);
  EXPECT_EQ(s->b->colour, 0xFFFFFFu);
  seg2d_free(&s);
  EXPECT_EQ(s, nullptr);
}

TEST(Seg2d, DrawsWholeLineInFirstEndsColour) {
  SEG2D* s = seg2d_new();
  s->a->x = 1;
  s->a->y = 1;
  s->a->colour = 0xFF0000;
  s->b->x = 6;
  s->b->y = 1;
  s->b->colour = 0x00FF00;
  IMG* img = img_new();
  seg2d_draw(s, img);
  // Both ends are included, columns 1 to 6. The second end's green must not appear anywhere on the
  // row.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(img_get_pixel(img, x, 1), (x >= 1 && x <= 6) ? 0xFF0000u : 0u) << x;
  }
  img_free(&img);
  seg2d_free(&s);
}

TEST(Seg2d, TransformsMoveBothEnds) {
  SEG2D* s = seg2d_new();
  SEG2D* t = seg2d_new();
  s->a->x = 2;
  s->a->y = 3;
  s->b->x = -4;
  s->b->y = 5;
  s->b->colour = 0x11;
  seg2d_copy(s, t);
  EXPECT_EQ(t->b->x, -4);
  EXPECT_EQ(t->b->colour, 0x11u);

  VEC2D* m = vec2d_new();
  m->x = 3;
  m->y = -1;
  // Multiplication is per axis: (2, 3) times (3, -1) is (6, -3).
  seg2d_mul(t, m);
  EXPECT_EQ(t->a->x, 6);
  EXPECT_EQ(t->a->y, -3);
  EXPECT_EQ(t->b->x, -12);
  EXPECT_EQ(t->b->y, -5);
  seg2d_translate(t, m);
  EXPECT_EQ(t->a->x, 9);
  EXPECT_EQ(t->a->y, -4);
  EXPECT_EQ(t->b->x, -9);
  EXPECT_EQ(t->b->y, -6);
  EXPECT_EQ(m->x, 3);    // the offset is left alone
  // The exact turn of (9, -4) is (4, 9), and shrinking then rounding down gives (3, 8). For (-9,
  // -6) it is (6, -9), which gives (5, -9), because rounding down takes -8.99 back to -9.
  seg2d_rotate(t, 256);  // quarter turn: (x, y) -> (-y, x), slightly shrunk
  EXPECT_EQ(t->a->x, 3);
  EXPECT_EQ(t->a->y, 8);
  EXPECT_EQ(t->b->x, 5);
  EXPECT_EQ(t->b->y, -9);
  EXPECT_EQ(s->a->x, 2);  // the source of the copy is untouched
  vec2d_free(&m);
  seg2d_free(&t);
  seg2d_free(&s);
}

TEST(Seg2d, NullRecordsDoNothingAndStayQuiet) {
  SEG2D* s = seg2d_new();
  // The vector routines print an error for null records, so empty output shows that the segment
  // routines stop before passing a null on.
  testing::internal::CaptureStdout();
  seg2d_copy(nullptr, s);
  seg2d_draw(nullptr, nullptr);
  seg2d_rotate(nullptr, 3);
  seg2d_translate(s, nullptr);
  seg2d_mul(nullptr, nullptr);
  seg2d_free(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s->b->x, 1);
  // A segment with a missing end is freed without touching it.
  vec2d_free(&s->a);
  seg2d_free(&s);
  EXPECT_EQ(s, nullptr);
}

}  // namespace
