/*
 * Draws samples into a small image and reads the pixels back column by column. The fixture ties an
 * image, a SAM and a SAMDRAW together, and its run method reduces a column to the span of rows in
 * one colour. Tests compare these spans with the row arithmetic for the wave and the peak markers,
 * and check how the item range is corrected in place.
 */
#include "audio/samdraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "audio/sam.h"
#include "core/sample.h"
#include "gfx/img.h"

namespace {

constexpr uint32_t back = 0x000080;
constexpr uint32_t wave = 0xFFFFFF;
constexpr uint32_t mark = 0xF00000;

// Owns the image, the sample and the SAMDRAW, while the SAM is a plain member that d points to.
// The tests build it in place; a copy would free the same objects twice.
struct Fixture {
  IMG* img = img_new();
  SAM sam{};
  SAMDRAW* d = samdraw_new();

  Fixture(int width, int height, int32_t count, int32_t (*value)(int32_t)) {
    img_resize(img, width, height);
    sam.sample = sample_new();
    sample_resize(sam.sample, count);
    for (int32_t i = 0; i < count; ++i) sam.sample->items[i] = value(i);
    d->sam = &sam;
    d->target = img;
    d->background = back;
    d->wave = wave;
    d->marker = mark;
    d->first = 0;
    d->last = count - 1;
  }
  ~Fixture() {
    samdraw_free(&d);
    // A test may free the sample early, and this check relies on sample_free having cleared the
    // pointer.
    if (sam.sample) sample_free(&sam.sample);
    img_free(&img);
  }

  // The rows of column x in the given colour, as one run from..to; {-1, -1} when none,
  // {-2, -2} when they do not form one run.
  std::pair<int, int> run(int x, uint32_t colour) const {
    int from = -1, to = -1;
    for (int y = 0; y < img->height; ++y) {
      if (img_get_pixel(img, x, y) != colour) continue;
      if (from < 0)
        from = y;
      else if (y != to + 1)
        return {-2, -2};
      to = y;
    }
    return {from, to};
  }
};

TEST(Samdraw, NewRecordDefaults) {
  SAMDRAW* d = samdraw_new();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->sam, nullptr);
  EXPECT_EQ(d->target, nullptr);
  EXPECT_EQ(d->background, 0x808080u);
  EXPECT_EQ(d->wave, 0xFFFFFFu);
  EXPECT_EQ(d->marker, 0u);
  EXPECT_EQ(d->first, 0);
  EXPECT_EQ(d->last, 0);
  samdraw_free(&d);
  EXPECT_EQ(d, nullptr);
}

TEST(Samdraw, FullScaleRowsBothWays) {
  struct Case {
    int32_t value;
    std::pair<int, int> rows;
  };
  // At height 256 an item reaches row 128 + (value * 128 >> 15), joined to row 128: 16384 gives
  // 192, and -1 gives 127 because the shift rounds down.
  for (const Case& c : {Case{32767, {128, 255}}, Case{-32768, {0, 128}}, Case{0, {128, 128}}, Case{16384, {128, 192}},
                        Case{-1, {127, 128}}}) {
    // The lambda must convert to a plain function pointer, so it cannot capture; a static is
    // reachable without capture.
    static int32_t v;
    v = c.value;
    Fixture f(256, 256, 256, [](int32_t) { return v; });
    samdraw_draw(f.d);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(f.run(x, wave), c.rows) << c.value << " column " << x;
    EXPECT_EQ(img_get_pixel(f.img, 0, c.rows.first == 0 ? 255 : 0), back);
  }
}

TEST(Samdraw, ShortSampleDrawsEachItemInTwoColumns) {
  // 128 items on 256 columns: half an item per column.
  Fixture f(256, 256, 128, [](int32_t i) { return (i - 64) * 512; });
  samdraw_draw(f.d);
  for (int x = 0; x < 256; ++x) {
    // Item x / 2 holds (x / 2 - 64) * 512, which scales to two rows per step: column 0 reaches row
    // 0 and column 255 reaches row 254.
    const int reach = 128 + (x / 2 - 64) * 2;
    ASSERT_EQ(f.run(x, wave), (std::pair<int, int>{std::min(128, reach), std::max(128, reach)})) << x;
  }
}

TEST(Samdraw, LongSampleStepsWholeItemsPerColumn) {
  // 22 050 items on 256 columns: exactly 86 items per column, covering 0..22 015.
  Fixture f(256, 256, 22050, [](int32_t i) { return i % 86 == 0 ? 32767 : 0; });
  // A last index beyond the sample is cut to count - 1 and written back.
  f.d->last = 100000;
  samdraw_draw(f.d);
  EXPECT_EQ(f.d->last, 22049);
  for (int x = 0; x < 256; ++x) ASSERT_EQ(f.run(x, wave), (std::pair<int, int>{128, 255})) << x;

  // The range ends the drawing: items 0..860 fill columns 0..10 only.
  f.d->last = 860;
  // The step stays 86 although the range now holds 861 items, so it follows the sample's length,
  // not the range. Item 860 opens column 10, and column 11 would need item 946.
  samdraw_draw(f.d);
  EXPECT_EQ(f.run(10, wave), (std::pair<int, int>{128, 255}));
  EXPECT_EQ(f.run(11, wave), (std::pair<int, int>{-1, -1}));
  EXPECT_EQ(img_get_pixel(f.img, 11, 128), back);
}

TEST(Samdraw, ReversedRangeIsExchanged) {
  // Items before 10 point the other way, so starting the drawing too early would show in column 0.
  Fixture f(256, 256, 256, [](int32_t i) { return i < 10 ? -32768 : 32767; });
  f.d->first = 100;
  f.d->last = 10;
  samdraw_draw(f.d);
  EXPECT_EQ(f.d->first, 10);
  EXPECT_EQ(f.d->last, 100);
  EXPECT_EQ(f.run(0, wave), (std::pair<int, int>{128, 255}));   // item 10
  EXPECT_EQ(f.run(90, wave), (std::pair<int, int>{128, 255}));  // item 100
  EXPECT_EQ(f.run(91, wave), (std::pair<int, int>{-1, -1}));
}

TEST(Samdraw, PeakMarkersAtTheirColumns) {
  Fixture f(256, 256, 22050, [](int32_t i) { return i == 11025 ? 30000 : i == 441 ? -20000 : i % 7; });
  samdraw_draw(f.d);
  samdraw_draw_peaks(f.d);
  // 11025 * 256 / 22050 = 128 gives the column, and 30000 * 128 >> 15 = 117 puts the marker's end
  // at row 245.
  EXPECT_EQ(f.run(128, mark), (std::pair<int, int>{128, 128 + ((30000 * 128) >> 15)}));
  EXPECT_EQ(f.run(5, mark), (std::pair<int, int>{128 + ((-20000 * 128) >> 15), 128}));  // 441 * 256 / 22050
  for (int x = 0; x < 256; ++x)
    if (x != 5 && x != 128) {
      ASSERT_EQ(f.run(x, mark), (std::pair<int, int>{-1, -1})) << x;
    }
}

TEST(Samdraw, PeakTiesTakeTheLowestIndex) {
  // Equal maxima lie at 20 and 70, equal minima at 30 and 80; with 100 items on 100 columns, index
  // and column coincide.
  Fixture f(100, 64, 100, [](int32_t i) { return i % 50 == 20 ? 1000 : i % 50 == 30 ? -1000 : 0; });
  samdraw_draw_peaks(f.d);
  EXPECT_NE(f.run(20, mark).first, -1);
  EXPECT_NE(f.run(30, mark).first, -1);
  EXPECT_EQ(f.run(70, mark).first, -1);
  EXPECT_EQ(f.run(80, mark).first, -1);
}

TEST(Samdraw, MissingPartsAreRefused) {
  Fixture f(16, 16, 16, [](int32_t) { return 32767; });
  sample_free(&f.sam.sample);
  samdraw_draw(f.d);  // the fill still happens
  for (int x = 0; x < 16; ++x) ASSERT_EQ(f.run(x, back), (std::pair<int, int>{0, 15}));
  samdraw_draw_peaks(f.d);
  EXPECT_EQ(f.run(0, back), (std::pair<int, int>{0, 15}));

  // Only the SAMDRAW loses the image; the fixture keeps its own pointer and still frees it.
  f.d->target = nullptr;
  samdraw_draw(f.d);
  samdraw_draw_peaks(f.d);
  samdraw_draw(nullptr);
  samdraw_draw_peaks(nullptr);
}

TEST(Samdraw, EmptySampleDrawsNoPeaks) {
  // A count of 0 makes the fixture set last to -1, so no item exists to supply a peak.
  Fixture f(16, 16, 0, [](int32_t) { return 0; });
  samdraw_draw(f.d);
  samdraw_draw_peaks(f.d);
  for (int x = 0; x < 16; ++x) ASSERT_EQ(f.run(x, mark), (std::pair<int, int>{-1, -1}));
}

}  // namespace
