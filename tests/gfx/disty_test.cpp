/*
 * Checks the drawing of an image strip whose columns are shifted up and down along a sine wave.
 * Most tests give each strip column its own colour, draw, and search the target for that colour to
 * learn the row it landed on. Drawing reads the wave from the cursor's position, and disty_step
 * moves that position for the next frame.
 */
#include "gfx/disty.h"

#include <gtest/gtest.h>

#include "core/sine.h"
#include "gfx/img.h"
#include "image_fixture.h"

namespace {

// A strip of one row whose column i holds the colour i + 1.
IMG* numbered_strip(int width) {
  // Colours start at 1 because disty_draw takes 0 as transparent, and column 0 would otherwise
  // leave no trace. The caller frees the strip.
  IMG* strip = make_image(width, 1);
  for (int i = 0; i < width; i++) img_set_pixel(strip, i, 0, static_cast<uint32_t>(i + 1));
  return strip;
}

// The row of target column x holding colour c, or -1.
int row_of(const IMG* target, int x, uint32_t c) {
  for (int y = 0; y < target->height; y++)
    if (img_get_pixel(target, x, y) == c) return y;
  return -1;
}

TEST(Disty, NewDefaultsAndFree) {
  DISTY* d = disty_new();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cursor.length, 1024);
  EXPECT_EQ(d->cursor.position, 0);
  EXPECT_EQ(d->cursor.step, 1);
  EXPECT_EQ(d->cursor.offset_step, 16);
  EXPECT_EQ(d->amplitude, 16);
  EXPECT_EQ(d->x, 0);
  EXPECT_EQ(d->y, 0);
  EXPECT_EQ(d->image, nullptr);
  disty_free(&d);
  EXPECT_EQ(d, nullptr);
  disty_free(&d);  // refused: nothing left to free
  disty_free(nullptr);
}

TEST(Disty, ColumnRowsFollowTheWave) {
  struct Case {
    int32_t amplitude;
    int column;
    int row;  // with y = 100, position 0, offset step 16
  };
  // Column i reads sine entry 16 * (i + 1), and the shift is entry * amplitude >> 16. Column 15
  // reads entry 256: 32766 * 16 >> 16 is 7, giving row 107. The right shift rounds down, so -32766
  // * 64 gives -32 where the positive peak gives 31.
  const Case cases[] = {
      {16, 0, 100},   // entry 16 (3212): 0 rows
      {16, 15, 107},  // entry 256 (32766): 7 rows
      {64, 15, 131},  // +31 rows
      {64, 47, 68},   // entry 768 (-32766): -32 rows, rounded down
      {64, 31, 100},  // entry 512: 0
      {-64, 15, 68},  // a negative amplitude turns the wave over
  };
  for (const Case& k : cases) {
    DISTY* d = disty_new();
    IMG* strip = numbered_strip(48);
    IMG* target = make_image(48, 200);
    d->image = strip;
    d->amplitude = k.amplitude;
    d->y = 100;
    disty_draw(d, target);
    EXPECT_EQ(row_of(target, k.column, k.column + 1), k.row) << "amplitude " << k.amplitude << " column " << k.column;
    // The record only borrows its image, so the strip is freed separately.
    disty_free(&d);
    img_free(&strip);
    img_free(&target);
  }
}

TEST(Disty, DemoSettingsKeepTheStripInItsBand) {
  DISTY* d = disty_new();
  IMG* strip = numbered_strip(288);
  IMG* target = make_image(256, 256);
  d->image = strip;
  d->amplitude = 64;
  d->y = 208;
  d->cursor.offset_step = 3;
  d->cursor.step = 3;
  for (int frame = 0; frame < 3; frame++) {
    // Pixels of the previous frame would otherwise be found by row_of, which returns the topmost
    // match.
    img_clear(target, 0);
    disty_draw(d, target);
    for (int i = 0; i < 256; i++) {
      // The offset moves on before each column is read, hence the + 3 for column 0. Nothing here
      // depends on earlier frames except the position, so each draw must start its offset afresh.
      // The shift runs from -32 to 31, which gives the band from 176 to 239.
      const int expected = 208 + ((sine_table[(d->cursor.position + 3 * i + 3) % 1024] * 64) >> 16);
      const int row = row_of(target, i, i + 1);
      ASSERT_EQ(row, expected) << "frame " << frame << " column " << i;
      ASSERT_GE(row, 176);
      ASSERT_LE(row, 239);
    }
    disty_step(d);
    EXPECT_EQ(d->cursor.position, 3 * (frame + 1));
  }
  disty_free(&d);
  img_free(&strip);
  img_free(&target);
}

TEST(Disty, WrapsAtTheBottomAndKeepsZeroPixelsTransparent) {
  DISTY* d = disty_new();
  IMG* strip = make_image(1, 4);
  img_set_pixel(strip, 0, 0, 0xA);
  img_set_pixel(strip, 0, 1, 0xB);
  img_set_pixel(strip, 0, 3, 0xD);  // row 2 stays 0
  IMG* target = make_image(1, 8);
  img_clear(target, 0x555555);
  d->image = strip;
  d->amplitude = 0;
  // With no wave, strip rows 0 to 3 land on rows 6, 7, 0 and 1 of the 8-row target. Strip row 2 is
  // 0, so target row 0 keeps its background.
  d->y = 6;
  disty_draw(d, target);
  const uint32_t expected[8] = {0x555555, 0xD, 0x555555, 0x555555, 0x555555, 0x555555, 0xA, 0xB};
  for (int y = 0; y < 8; y++) EXPECT_EQ(img_get_pixel(target, 0, y), expected[y]) << "row " << y;
  disty_free(&d);
  img_free(&strip);
  img_free(&target);
}

TEST(Disty, RefusesMissingRecordTargetOrImage) {
  DISTY* d = disty_new();
  IMG* target = make_image(4, 4);
  img_clear(target, 0x111111);
  disty_draw(nullptr, target);
  disty_draw(d, target);  // no image yet
  // With an image set, the null target is the only reason left to refuse the next call.
  d->image = target;
  disty_draw(d, nullptr);
  disty_step(nullptr);
  for (int y = 0; y < 4; y++) EXPECT_EQ(img_get_pixel(target, 0, y), 0x111111u);
  EXPECT_EQ(d->cursor.position, 0);
  disty_free(&d);
  img_free(&target);
}

}  // namespace
