/*
 * Checks the raster, a table of row colours that scrolls over an image. Its position and speed
 * count rows in units of 1/65536: raster_step adds the speed and wraps at the table length, and
 * raster_draw fills whole rows starting from the entry at the position. The tests set these fields
 * directly, run a step or a draw, and compare the position or the colours collected by
 * row_colours.
 */
#include "gfx/raster.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "gfx/img.h"
#include "image_fixture.h"

namespace {

// The colour of every row, after checking that the whole row has it.
std::vector<uint32_t> row_colours(const IMG* img) {
  std::vector<uint32_t> rows;
  for (int y = 0; y < img->height; y++) {
    const uint32_t c = img_get_pixel(img, 0, y);
    for (int x = 1; x < img->width; x++) EXPECT_EQ(img_get_pixel(img, x, y), c) << "row " << y << " column " << x;
    rows.push_back(c);
  }
  return rows;
}

// Four different colours, so the colour of a row tells which table entry it came from.
constexpr uint32_t A = 0x0000AA, B = 0x00BB00, C = 0xCC0000, D = 0xDDDDDD;

RASTER* four_colours() {
  RASTER* r = raster_new();
  // raster_resize replaces the table, so it has to come before the colours are filled in.
  raster_resize(r, 4);
  r->colours[0] = A;
  r->colours[1] = B;
  r->colours[2] = C;
  r->colours[3] = D;
  return r;
}

TEST(Raster, NewTakesOneRawDrawPerRasterInCreationOrder) {
  random_seed(273880913);
  random_raw();
  random_raw();
  // The raw draw that follows the two taken by the rasters; meeting it again below shows that
  // creation used exactly one for each.
  const int third = random_raw();

  random_seed(273880913);
  RASTER* first = raster_new();
  RASTER* second = raster_new();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The first two raw draws of this seed are 10065 and 24392.
  EXPECT_EQ(first->speed, 65536 + 10065);
  EXPECT_EQ(second->speed, 65536 + 24392);
  EXPECT_EQ(random_raw(), third);

  EXPECT_EQ(first->count, 256);
  EXPECT_EQ(first->position, 0);
  for (int i = 0; i < 256; i++) ASSERT_EQ(first->colours[i], 0u);
  raster_free(&first);
  raster_free(&second);
  EXPECT_EQ(first, nullptr);
}

TEST(Raster, DrawShowsTableFromWholeRowsOfPosition) {
  struct Case {
    int32_t position;
    std::vector<uint32_t> rows;
  };
  const Case cases[] = {
      {0, {A, B, C, D, A, B}},
      {2 * 65536 + 32768, {C, D, A, B, C, D}},  // the fraction is ignored
      {3 * 65536 + 65535, {D, A, B, C, D, A}},
      {4 * 65536, {A, B, C, D, A, B}},  // a full table length, as a negative step can leave it
  };
  RASTER* r = four_colours();
  // Six rows against four entries, so the table has to repeat within the image.
  IMG* img = make_image(5, 6);
  for (const Case& c : cases) {
    r->position = c.position;
    // A colour that is not in the table, so a row left undrawn would show.
    img_clear(img, 0x123456);
    raster_draw(r, img);
    EXPECT_EQ(row_colours(img), c.rows) << "position " << c.position;
  }
  raster_free(&r);
  img_free(&img);
}

TEST(Raster, DrawWithNegativePositionStaysInsideTable) {
  RASTER* r = four_colours();
  IMG* img = make_image(2, 5);
  // One row before the start: row 0 shows entry 3, the last one, and row 1 entry 0.
  r->position = -65536;
  raster_draw(r, img);
  EXPECT_EQ(row_colours(img), (std::vector<uint32_t>{D, A, B, C, D}));
  raster_free(&r);
  img_free(&img);
}

TEST(Raster, StepWrapsBothWays) {
  RASTER* r = raster_new();
  raster_resize(r, 1536);
  r->speed = 2 * 65536;
  // 768 steps of two rows cover the 1536 entries exactly once, so the position returns to 0.
  for (int i = 0; i < 768; i++) {
    ASSERT_EQ(r->position, 2 * 65536 * i);
    raster_step(r);
  }
  EXPECT_EQ(r->position, 0);

  r->speed = -65536;
  raster_step(r);
  EXPECT_EQ(r->position, 1535 * 65536);

  // Past the end the remainder is kept, fraction included.
  r->position = 1535 * 65536 + 40000;
  // One and a half rows. The sum passes the end by 40000 + 98304 - 65536 = 72768, and that is the
  // new position.
  r->speed = 0x18000;
  raster_step(r);
  EXPECT_EQ(r->position, 40000 + 0x18000 - 65536);

  // A backward step of more than a table length.
  r->position = 65536;
  // From row 1 this leads to row -1538. Adding the table length once gives -2, still negative, and
  // only the second time gives 1534.
  r->speed = -(1536 + 3) * 65536;
  raster_step(r);
  EXPECT_EQ(r->position, 1534 * 65536);
  raster_free(&r);
}

TEST(Raster, ResizeAndClear) {
  RASTER* r = four_colours();
  r->position = 3 * 65536;
  r->speed = 12345;
  raster_clear(r);
  for (int i = 0; i < 4; i++) EXPECT_EQ(r->colours[i], 0u);

  // Fills an entry again after the clear, so that the zeros below must come from raster_resize.
  // The resize also resets the position but keeps the speed.
  r->colours[3] = D;
  raster_resize(r, 10);
  EXPECT_EQ(r->count, 10);
  EXPECT_EQ(r->position, 0);
  EXPECT_EQ(r->speed, 12345);
  for (int i = 0; i < 10; i++) EXPECT_EQ(r->colours[i], 0u);
  raster_free(&r);
}

TEST(Raster, RefusesMissingRecordTableImageOrZeroCount) {
  RASTER* r = four_colours();
  IMG* img = make_image(3, 3);
  img_clear(img, 0x777777);
  // Position and speed are not zero, so a step that was carried out in spite of the zero count
  // would show.
  r->position = 65536;
  r->speed = 65536;

  raster_step(nullptr);
  raster_draw(nullptr, img);
  raster_draw(r, nullptr);
  raster_clear(nullptr);
  raster_resize(nullptr, 5);
  raster_free(nullptr);
  RASTER* none = nullptr;
  raster_free(&none);

  // Here the table still exists and only the count is zero; the resize to 0 further down covers
  // the null table.
  r->count = 0;  // the divisor of the wrap
  raster_step(r);
  raster_draw(r, img);
  EXPECT_EQ(r->position, 65536);
  EXPECT_EQ(img_get_pixel(img, 0, 0), 0x777777u);

  raster_resize(r, 0);  // no table at all
  EXPECT_EQ(r->colours, nullptr);
  raster_step(r);
  raster_clear(r);
  raster_draw(r, img);
  EXPECT_EQ(img_get_pixel(img, 2, 2), 0x777777u);
  raster_free(&r);
  img_free(&img);
}

}  // namespace
