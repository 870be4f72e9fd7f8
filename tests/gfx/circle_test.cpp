/*
 * Draws circles into small zero-filled images and compares the coordinates of the lit pixels with
 * a hand-written set, a count, or a second drawing made another way. Overlap, copying and error
 * output are checked on the circle structures and on the text sent to standard output. Images come
 * from make_image and circles from make_circle or circle_new, and each test frees its own through
 * the address of its pointer.
 */
#include "gfx/circle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "gfx/img.h"
#include "gfx/vec2d.h"
#include "image_fixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Keeps only where a pixel is non-zero, so two images compare equal here even if their colours
// differ. Tests that care about colour read the pixel themselves.
Pixels set_pixels(const IMG* img) {
  Pixels p;
  for (int y = 0; y < img->height; y++)
    for (int x = 0; x < img->width; x++)
      if (img_get_pixel(img, x, y)) p.insert({x, y});
  return p;
}

// Starts from circle_new, so the colour is the white default, which set_pixels can see. The caller
// frees the result with circle_free.
CIRCLE* make_circle(int x, int y, int radius) {
  CIRCLE* c = circle_new();
  c->centre->x = x;
  c->centre->y = y;
  c->radius = radius;
  return c;
}

TEST(Circle, NewIsAWhiteUnitCircleAtTheOrigin) {
  CIRCLE* c = circle_new();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->centre, nullptr);
  EXPECT_EQ(c->centre->x, 0);
  EXPECT_EQ(c->centre->y, 0);
  EXPECT_EQ(c->radius, 1);
  EXPECT_EQ(c->colour, 0xFFFFFFu);
  circle_free(&c);
  EXPECT_EQ(c, nullptr);
}

// The set counts a pixel once however often it is drawn. Radius 5 around (15, 15) spans 10 to 20,
// well inside 32 x 32, so clipping never lowers a count.
TEST(Circle, OutlinePixelCounts) {
  const std::pair<int, size_t> cases[] = {{0, 1}, {1, 4}, {2, 12}, {3, 16}, {5, 28}, {-3, 16}};
  for (auto [radius, count] : cases) {
    IMG* img = make_image(32, 32);
    CIRCLE* c = make_circle(15, 15, radius);
    circle_draw(c, img);
    EXPECT_EQ(set_pixels(img).size(), count) << "radius " << radius;
    circle_free(&c);
    img_free(&img);
  }
}

TEST(Circle, OutlineOfRadiusOneIsFourPixelsAroundTheCentre) {
  IMG* img = make_image(11, 11);
  CIRCLE* c = make_circle(5, 5, 1);
  c->colour = 0x123456;
  circle_draw(c, img);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(set_pixels(img), (Pixels{{5, 6}, {5, 4}, {6, 5}, {4, 5}}));
  EXPECT_EQ(img_get_pixel(img, 5, 6), 0x123456u);
  circle_free(&c);
  img_free(&img);
}

TEST(Circle, NegativeRadiusDrawsLikeItsAbsoluteValue) {
  IMG* a = make_image(32, 32);
  IMG* b = make_image(32, 32);
  // Radius 7 around (12, 17) covers columns 5 to 19 and rows 10 to 24, so neither image clips it.
  CIRCLE* c = make_circle(12, 17, 7);
  circle_draw(c, a);
  circle_fill(c, a);
  c->radius = -7;
  circle_draw(c, b);
  circle_fill(c, b);
  EXPECT_EQ(set_pixels(a), set_pixels(b));
  circle_free(&c);
  img_free(&a);
  img_free(&b);
}

// Every row of the disc runs between the outline's outermost pixels of that row.
TEST(Circle, DiscFillsBetweenTheOutline) {
  for (int radius : {0, 1, 2, 5, 10, 17}) {
    IMG* outline = make_image(48, 48);
    IMG* disc = make_image(48, 48);
    CIRCLE* c = make_circle(23, 24, radius);
    circle_draw(c, outline);
    circle_fill(c, disc);
    Pixels expected;
    for (int y = 0; y < 48; y++) {
      // This start is an empty range: a row without outline pixels keeps left = 48 and right = -1,
      // and the loop below adds nothing for it.
      int left = 48, right = -1;
      for (int x = 0; x < 48; x++)
        if (img_get_pixel(outline, x, y)) left = std::min(left, x), right = std::max(right, x);
      for (int x = left; x <= right; x++) expected.insert({x, y});
    }
    EXPECT_EQ(set_pixels(disc), expected) << "radius " << radius;
    circle_free(&c);
    img_free(&outline);
    img_free(&disc);
  }
}

TEST(Circle, CircleJustTouchingTheImageIsDrawn) {
  struct Case {
    int x, y, radius;
    Pixels outline;
  };
  // The flat top of a radius-10 outline is seven pixels wide.
  const Case cases[] = {
      {-10, 5, 10, {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}}},  // cx + r = 0 touches column 0
      {-10, 5, 9, {}},
      {5, 25, 10, {{2, 15}, {3, 15}, {4, 15}, {5, 15}, {6, 15}, {7, 15}, {8, 15}}},  // cy - r = 15, the last row
      {5, 26, 10, {}},
  };
  for (const Case& k : cases) {
    IMG* img = make_image(16, 16);
    CIRCLE* c = make_circle(k.x, k.y, k.radius);
    circle_draw(c, img);
    EXPECT_EQ(set_pixels(img), k.outline) << k.x << "," << k.y << " r " << k.radius;
    // The outline must go first, or its pixels would hide ones missing from the disc. Where only
    // the outermost column or row is inside the image, disc and outline show the same seven
    // pixels.
    img_clear(img, 0);
    circle_fill(c, img);
    EXPECT_EQ(set_pixels(img), k.outline) << "disc " << k.x << "," << k.y << " r " << k.radius;
    circle_free(&c);
    img_free(&img);
  }
}

TEST(Circle, ClippedOutlineIsTheWindowOfTheWholeOne) {
  // A window of 16 x 12 pixels at (20, 24) of a 64 x 64 picture: each circle drawn into
  // the window, shifted, gives the window's part of the circle drawn whole.
  const int cases[][3] = {{28, 30, 5}, {20, 24, 7}, {35, 35, 3},  {19, 30, 6}, {36, 24, 9},
                          {28, 23, 4}, {28, 36, 4}, {27, 29, 20}, {28, 30, 0}, {50, 50, 20}};
  // For {28, 30, 5} the centre moves to (8, 6) and the circle fits the window whole. For {27, 29,
  // 20} the window lies inside the ring: its farthest pixel is 10 away from the centre, so both
  // sets must be empty.
  for (const auto& k : cases) {
    IMG* whole = make_image(64, 64);
    IMG* window = make_image(16, 12);
    CIRCLE* c = make_circle(k[0], k[1], k[2]);
    c->colour = 0x123456;
    circle_draw(c, whole);
    c->centre->x -= 20;
    c->centre->y -= 24;
    circle_draw(c, window);
    Pixels want, have = set_pixels(window);
    for (auto [x, y] : set_pixels(whole))
      if (x >= 20 && x < 36 && y >= 24 && y < 36) want.insert({x - 20, y - 24});
    EXPECT_EQ(have, want) << k[0] << "," << k[1] << " r " << k[2];
    circle_free(&c);
    img_free(&window);
    img_free(&whole);
  }
}

TEST(Circle, TouchingCountsAsOverlap) {
  struct Case {
    int ax, ay, ar, bx, by, br;
    bool overlap;
  };
  // Circles overlap when the squared distance of their centres is at most the square of the radius
  // sum. Offset (3, 4) gives 25, which meets radii 2 + 3 but not 2 + 2, whose square is 16. In the
  // last row a 64-bit square would wrap to 0 and lose against the distance of 1.
  const Case cases[] = {
      {0, 0, 3, 7, 0, 4, true},  // 49 >= 49
      {0, 0, 3, 8, 0, 4, false},
      {10, 10, 2, 13, 14, 3, true},  // distance 5
      {10, 10, 2, 13, 14, 2, false},
      {0, 0, -3, 0, 1, 4, true},  // a negative radius subtracts: (1)^2 >= 1
      {0, 0, -3, 0, 2, 4, false},
      {5, 5, 0, 5, 5, 0, true},                                  // same centre
      {INT32_MAX, 0, 1, INT32_MIN, 0, 0, true},                  // the difference wraps to 1
      {INT32_MIN, INT32_MIN, INT32_MAX, 0, 0, INT32_MAX, true},  // squares beyond 2^63
      {INT32_MIN, INT32_MIN, 1, 0, 0, 1, false},
      {0, 0, INT32_MIN, 1, 0, INT32_MIN, true},  // a radius sum of 2^32, whose square is 2^64
  };
  for (const Case& k : cases) {
    CIRCLE* a = make_circle(k.ax, k.ay, k.ar);
    CIRCLE* b = make_circle(k.bx, k.by, k.br);
    EXPECT_EQ(circle_overlaps(a, b), k.overlap)
        << k.ax << "," << k.ay << " r" << k.ar << " / " << k.bx << "," << k.by << " r" << k.br;
    EXPECT_EQ(circle_overlaps(b, a), k.overlap);
    EXPECT_EQ(a->centre->x, k.ax) << "the test changes neither circle";
    circle_free(&a);
    circle_free(&b);
  }
}

TEST(Circle, CopyTakesCentreRadiusAndColour) {
  CIRCLE* a = make_circle(7, -3, 12);
  a->colour = 0x445566;
  a->centre->colour = 0x010203;
  CIRCLE* b = circle_new();
  // The copy must write into the centre that b already owns. If it took over a's pointer, the two
  // frees at the end would release one centre twice.
  VEC2D* own = b->centre;
  circle_copy(a, b);
  EXPECT_EQ(b->centre, own);
  EXPECT_EQ(b->centre->x, 7);
  EXPECT_EQ(b->centre->y, -3);
  EXPECT_EQ(b->centre->colour, 0x010203u);
  EXPECT_EQ(b->radius, 12);
  EXPECT_EQ(b->colour, 0x445566u);
  circle_free(&a);
  circle_free(&b);
}

TEST(Circle, ErrorsAreReportedOnStandardOutput) {
  IMG* img = make_image(8, 8);
  CIRCLE* c = make_circle(4, 4, 2);
  CIRCLE* bare = make_circle(4, 4, 2);
  vec2d_free(&bare->centre);
  CIRCLE* none = nullptr;

  // Twelve calls follow and each must print exactly one line. The overlap results are kept in
  // variables and checked after the capture, since a failing check in between would print into the
  // captured text.
  testing::internal::CaptureStdout();
  circle_draw(nullptr, img);
  circle_draw(c, nullptr);
  circle_draw(bare, img);
  circle_fill(nullptr, img);
  circle_fill(c, nullptr);
  circle_fill(bare, img);
  const bool o1 = circle_overlaps(nullptr, c);
  const bool o2 = circle_overlaps(c, bare);
  circle_copy(nullptr, c);
  circle_copy(c, nullptr);
  circle_free(nullptr);
  circle_free(&none);
  std::string expected;
  for (int i = 0; i < 12; i++) expected += "CIRCLE error\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
  EXPECT_FALSE(o1);
  EXPECT_FALSE(o2);
  EXPECT_TRUE(set_pixels(img).empty());

  // Runs after the capture has ended, so nothing printed for the absent centre is counted.
  circle_free(&bare);
  circle_free(&c);
  img_free(&img);
}

}  // namespace
