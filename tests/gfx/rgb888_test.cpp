/*
 * Checks colour addition and averaging on packed 32-bit pixels, clipped horizontal lines, and the
 * conversion of pixel rows to and from 24-bit bytes. Small hand-worked cases pin down the meaning
 * of each operation first. The quicker line and row routines are then run side by side with their
 * plain reference versions on equal inputs, and whole buffers are compared, so a stray write shows
 * up as well as a wrong value.
 */
#include "gfx/rgb888.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Rgb888, AddAndAverage) {
  // Channels are worked separately. In the first case red 0x80 + 0x90 saturates to 0xFF, while its
  // average keeps the carry: 0x110 / 2 = 0x88. Averages round down, so blue 0 and 1 give 0.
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
  // Both ends are clipped, -3 to 0 and 300 to 255, so exactly row 5 is filled and its neighbours
  // stay 0.
  rgb_hline(img, 7, 5, -3, 300);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 256; x++) ASSERT_EQ(img->pixels[x + y * 256], y == 5 ? 7u : 0u) << x << "," << y;
  // The right end is inclusive: equal ends draw one pixel.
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
    // The images are not cleared between calls, so each call gets a new colour; a pixel the fast
    // path misses then differs from the reference even if an earlier line covered it.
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

TEST(Rgb888, RowToBgr24AndBack) {
  const uint32_t pixels[2] = {0x11223344, 0xFFA0B0C0};
  // The seventh byte is a guard: two pixels take 6 bytes, and 0x5A must survive.
  unsigned char bytes[7] = {0, 0, 0, 0, 0, 0, 0x5A};
  rgb_row_to_bgr24_reference(pixels, bytes, 2);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 7),
            (std::vector<unsigned char>{0x44, 0x33, 0x22, 0xC0, 0xB0, 0xA0, 0x5A}));
  // The top byte is lost on the way out and comes back as 0, so 0x11223344 returns as 0x223344.
  // The third element is a guard.
  uint32_t back[3] = {0, 0, 0x77};
  rgb_row_from_bgr24_reference(bytes, back, 2);
  EXPECT_EQ(std::vector<uint32_t>(back, back + 3), (std::vector<uint32_t>{0x223344, 0xA0B0C0, 0x77}));
}

// The vector and word paths against the byte loops, for every length around the
// block sizes, from unaligned starts, writing nothing past the row.
TEST(Rgb888, FastRowConversionsMatchTheReference) {
  // The extra element leaves room for reading from offset 1.
  std::vector<uint32_t> src(300 + 1);
  std::vector<unsigned char> bytes(3 * 300 + 3);
  uint32_t seed = 12345;
  for (uint32_t& p : src) p = seed = seed * 1103515245u + 12345u;
  for (unsigned char& b : bytes) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
  // Lengths run through 0 to 70 one by one, then 101, 132 and so on up to 287.
  for (int n = 0; n <= 300; n = n < 70 ? n + 1 : n + 31) {
    for (int offset : {0, 1}) {
      // Both buffers start with the same filler, so comparing them whole also catches writes
      // before the offset or after the row.
      std::vector<unsigned char> fast(3 * 300 + 8, 0xEE), ref(3 * 300 + 8, 0xEE);
      rgb_row_to_bgr24(src.data() + offset, fast.data() + offset, n);
      rgb_row_to_bgr24_reference(src.data() + offset, ref.data() + offset, n);
      ASSERT_EQ(fast, ref) << "to 24 bits, " << n << " pixels";
      std::vector<uint32_t> fast32(300 + 4, 0xEEEEEEEE), ref32(300 + 4, 0xEEEEEEEE);
      rgb_row_from_bgr24(bytes.data() + offset, fast32.data() + offset, n);
      rgb_row_from_bgr24_reference(bytes.data() + offset, ref32.data() + offset, n);
      ASSERT_EQ(fast32, ref32) << "from 24 bits, " << n << " pixels";
    }
  }
}

}  // namespace
