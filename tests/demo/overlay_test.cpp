/*
 * Draws the hue palette's users, namely the background raster, the bars and the scroller, and
 * reads the pixels back from the shared screen. Expected colours are worked out here from a grey
 * table averaged with the hue palette. The suite makes the palette, screen and font pen once, and
 * the layers keep their objects, positions and phases from test to test, so an expectation may
 * depend on what was drawn before. Where a layer picks at random, the test seeds the generator,
 * makes the same draw itself and seeds it again.
 */
#include "demo/overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/embedded.h"
#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/demo.h"
#include "demo/state.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/pnm.h"
#include "gfx/rgb888.h"

namespace {

// Grey profile of one 16-row bar, black at both edges and white in the middle. Averaged with a
// hue, even the edge rows keep that hue at half strength, so they do not count as black.
const uint32_t shade[16] = {0x000000, 0x606060, 0xA0A0A0, 0xC0C0C0, 0xD0D0D0, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF,
                            0xFFFFFF, 0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0xA0A0A0, 0x606060, 0x000000};

uint32_t hue(int i) { return static_cast<uint32_t>(sample_get(state_objects.hue_palette, i)); }

// The layers keep their objects for the whole process, as in the demo.
class OverlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo_make_hue_palette();
    state_objects.screen = img_new();
    img_resize(state_objects.screen, state_screen_width, state_screen_height);
    state_objects.bitmap_pen = font_new();
    state_objects.bitmap_pen->cell.width = 16;
    state_objects.bitmap_pen->cell.height = 16;
    state_objects.bitmap_pen->picture = img_from_pnm(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
    random_seed(99);
  }
};

TEST_F(OverlayTest, HuePaletteRampsMeet) {
  ASSERT_EQ(state_objects.hue_palette->count, 1536);
  EXPECT_EQ(hue(0), 0x00FF00u);
  // Six ramps of 256 entries make up the 1536, and each starts on the colour where the one before
  // ended: entries 255 and 256 are equal.
  const struct {
    int index;
    uint32_t colour;
  } joins[] = {{255, 0x00FFFF}, {511, 0x0000FF}, {767, 0xFF00FF}, {1023, 0xFF0000}, {1279, 0xFFFF00}};
  for (const auto& j : joins) {
    EXPECT_EQ(hue(j.index), j.colour) << j.index;
    EXPECT_EQ(hue(j.index + 1), j.colour) << j.index;
  }
  EXPECT_EQ(hue(1535), 0x00FF00u);
  EXPECT_EQ(hue(128), 0x00FF80u);
  EXPECT_EQ(hue(1024 + 128), 0xFF8000u);
}

TEST_F(OverlayTest, BackgroundRasterScrollsTwoRowsPerFrame) {
  overlay_rasters_init();
  // Each 16-row band takes 16 neighbouring hues, and the next band starts 64 hues further on.
  // Entry 35 is row 3 of the band at 32, so it mixes shade[3] with hue 3 + 4 * 32 = 131.
  auto entry = [](int e) { return rgb_average(shade[e % 16], hue((e % 16 + 4 * (e - e % 16)) % 1536)); };
  for (int n = 1; n <= 3; n++) {
    overlay_rasters_draw();
    for (int y : {0, 1, 17, 255}) {
      // The position moves before the drawing, so a raster starting at 0 shows entry 2 in the top
      // row of its first frame.
      const uint32_t want = entry((2 * n + y) % 1536);
      EXPECT_EQ(img_get_pixel(state_objects.screen, 0, y), want) << n << " " << y;
      EXPECT_EQ(img_get_pixel(state_objects.screen, 255, y), want) << n << " " << y;
    }
  }
  // A second init keeps the raster and its position.
  overlay_rasters_init();
  overlay_rasters_draw();
  // This is the fourth draw, hence entry 2 * 4 = 8; a raster that had started again would show
  // entry 2.
  EXPECT_EQ(img_get_pixel(state_objects.screen, 0, 0), entry(8));
}

TEST_F(OverlayTest, BarsStayInTheirBandAndTheLastBarIsOnTop) {
  for (int round = 0; round < 20; round++) {
    overlay_bars_init();
    for (int frame = 0; frame < 5; frame++) {
      // This background has to vanish, because the bars layer paints the full height, black where
      // no bar lies.
      img_clear(state_objects.screen, 0x123456);
      overlay_bars_draw();
      int coloured = 0;
      for (int y = 0; y < state_screen_height; y++) {
        const uint32_t c = img_get_pixel(state_objects.screen, 0, y);
        ASSERT_EQ(c, img_get_pixel(state_objects.screen, 255, y));
        // A bar's top is at least 128 - 96 - 8 = 24, and its last row is at most 128 + 96 - 8 + 15
        // = 231.
        if (y < 24 || y > 231) {
          ASSERT_EQ(c, 0u) << y;
        } else if (c != 0) {
          coloured++;
        }
      }
      ASSERT_GE(coloured, 16);  // at least the last bar, whole
    }
  }
}

// Screen column 0 as the bars should paint it: `count` bars from `phase` on, bar i in
// pattern 10 i mod 96, later bars over earlier ones, black elsewhere.
std::vector<uint32_t> bar_column(int count, int phase) {
  std::vector<uint32_t> rows(state_screen_height, 0);
  for (int i = 0; i < count; i++) {
    // The bars share out 256 steps of the sine table in whole numbers: 10 bars lie 25 steps apart.
    // The mask wraps the index back into the table.
    const int p = (phase + i * (256 / count)) & sine_mask;
    const int top = 128 + ((sine_table[p] * 96) >> 15) - 8;
    // Bar 10 gets pattern 100 mod 96 = 4, which puts its hues at 64 to 79.
    const int pattern = (10 * i) % 96;
    for (int j = 0; j < 16; j++) {
      if (top + j < 0 || top + j >= state_screen_height) continue;
      rows[top + j] = rgb_average(shade[j], hue((pattern * 16 + j) % 1536));
    }
  }
  return rows;
}

TEST_F(OverlayTest, BarsFollowTheirPhaseCountAndPatterns) {
  overlay_bars_init();  // creates the bar objects once
  for (unsigned seed : {1u, 7u, 4027u}) {
    random_seed(seed);
    // Drawing the count here and then seeding again makes the init below pick the same count.
    const int count = rnd() % 30 + 3;
    random_seed(seed);
    overlay_bars_init();
    // The phase carries over from earlier draws; the first frame shows which one.
    overlay_bars_draw();
    std::vector<uint32_t> column(state_screen_height);
    for (int y = 0; y < state_screen_height; y++) column[y] = img_get_pixel(state_objects.screen, 0, y);
    int phase = -1;
    // The phase moves in steps of 16, so 64 candidates are compared with the column; -1 remains if
    // none fits.
    for (int p = 0; p < 1024; p += 16) {
      if (bar_column(count, p) == column) phase = p;
    }
    ASSERT_GE(phase, 0) << "seed " << seed << ", " << count << " bars";
    // Each later frame moves the phase on by 16.
    for (int frame = 1; frame <= 3; frame++) {
      overlay_bars_draw();
      const std::vector<uint32_t> want = bar_column(count, (phase + 16 * frame) & sine_mask);
      for (int y = 0; y < state_screen_height; y++) {
        ASSERT_EQ(img_get_pixel(state_objects.screen, 0, y), want[y]) << seed << " " << frame << " " << y;
        ASSERT_EQ(img_get_pixel(state_objects.screen, 255, y), want[y]) << seed << " " << frame << " " << y;
      }
    }
  }
}

TEST_F(OverlayTest, InitsTakeOnlyTheirOwnRandomNumbers) {
  // Both inits run once before the seeding, so that creating the objects cannot add draws to the
  // count.
  overlay_rasters_init();
  overlay_bars_init();
  // Once the objects exist: the bars take one rnd for their count, the rasters nothing.
  random_seed(31337);
  overlay_bars_init();
  overlay_rasters_init();
  // The next raw number shows how far the generator has moved; it has to equal the one that
  // follows a single rnd().
  const int next = random_raw();
  random_seed(31337);
  rnd();
  EXPECT_EQ(random_raw(), next);
}

TEST_F(OverlayTest, ScrollerDrawsOnlyInTheWaveBand) {
  overlay_scroller_init();
  // The init gives the font pen a strip of its own to draw into, 18 cells of 16 pixels wide and
  // one cell high.
  EXPECT_EQ(state_objects.bitmap_pen->target == nullptr, false);
  IMG* strip = state_objects.bitmap_pen->target;
  ASSERT_EQ(strip->width, 288);
  ASSERT_EQ(strip->height, 16);
  int drawn = 0;
  for (int frame = 0; frame < 120; frame++) {
    // Clearing each frame makes sure that a lit pixel comes from this draw and not from an earlier
    // one.
    img_clear(state_objects.screen, 0);
    overlay_scroller_draw();
    for (int y = 0; y < state_screen_height; y++) {
      for (int x = 0; x < state_screen_width; x++) {
        if (img_get_pixel(state_objects.screen, x, y) == 0) continue;
        ASSERT_GE(y, 176) << frame;
        ASSERT_LE(y, 254) << frame;
        drawn++;
      }
    }
  }
  // Without this, the band checks would also pass for a scroller that draws nothing.
  EXPECT_GT(drawn, 0);
}

}  // namespace
