#include "gfx/rgb888.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Rgb888, AddAndAverage) {
  struct Case {
    uint32_t a, b, sum, average;
  } cases[] = {
      {0x80FF10, 0x900120, 0xFFFF30, 0x888018},
      {0xFF0000, 0x00FF01, 0xFFFF01, 0x7F7F00},
      {0xFF000000, 0, 0, 0},  // the top byte is ignored
      {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF},
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rgb_add(c.a, c.b), c.sum) << std::hex << c.a << " " << c.b;
    EXPECT_EQ(rgb_average(c.a, c.b), c.average) << std::hex << c.a << " " << c.b;
  }
}

TEST(Rgb888, HlineClipsAndKeepsItsOrder) {
  IMG* img = img_new();
  img_resize(img, 256, 8);
  rgb_hline(img, 7, 5, 10, 3);  // reversed ends: nothing
  rgb_hline(img, 7, 8, 0, 10);  // below the image
  rgb_hline(img, 7, -1, 0, 10);
  for (int i = 0; i < 256 * 8; i++) ASSERT_EQ(img->pixels[i], 0u) << i;
  rgb_hline(img, 7, 5, -3, 300);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 256; x++) ASSERT_EQ(img->pixels[x + y * 256], y == 5 ? 7u : 0u) << x << "," << y;
  rgb_hline(img, 9, 2, 4, 4);
  EXPECT_EQ(img->pixels[3 + 2 * 256], 0u);
  EXPECT_EQ(img->pixels[4 + 2 * 256], 9u);
  rgb_hline(nullptr, 7, 0, 0, 1);
  img_free(&img);
}

TEST(Rgb888, HlineFastPathMatchesTheReference) {
  for (int w = 1; w <= 12; w++) {
    IMG* fast = img_new();
    IMG* ref = img_new();
    img_resize(fast, w, 3);
    img_resize(ref, w, 3);
    uint32_t colour = 1;
    // Every pair of ends from beyond the left edge to beyond the right, either order,
    // on every row and just outside them.
    for (int y = -1; y <= 3; y++)
      for (int x1 = -2; x1 <= w + 1; x1++)
        for (int x2 = -2; x2 <= w + 1; x2++) {
          rgb_hline(fast, colour, y, x1, x2);
          rgb_hline_reference(ref, colour, y, x1, x2);
          ASSERT_TRUE(std::equal(fast->pixels, fast->pixels + w * 3, ref->pixels))
              << "width " << w << " row " << y << " " << x1 << ".." << x2;
          colour++;
        }
    img_free(&fast);
    img_free(&ref);
  }
}

}  // namespace
