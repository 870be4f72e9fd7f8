/*
 * Checks the part that draws a colour curtain and bouncing letters. Tests of a single drawing step
 * write the wave tables themselves, call the step and compare samples or pixels with values worked
 * out by hand, which works because a colour read back is also the palette index that was looked
 * up. The last two tests run the whole init: one checks what it changes in shared objects and what
 * exit puts back, the other replays its random draws in order.
 */
#include "demo/part_c.h"

#include <gtest/gtest.h>

#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/overlay.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/logofly.h"
#include "gfx/raster.h"
#include "gfx/rgb888.h"
#include "part_fixture.h"

namespace {

// The palette's entry i is the colour i, so that colours show palette indices.
class PartC : public ::testing::Test {
 protected:
  PartScreen fixture;
};

// The band colours, band raster and letter canvas of the part.
class PartCLetters : public PartC {
 protected:
  void SetUp() override {
    part_c_band_a = sample_new();
    sample_resize(part_c_band_a, 128);
    part_c_band_b = sample_new();
    sample_resize(part_c_band_b, 128);
    part_c_band_raster = raster_new();
    raster_resize(part_c_band_raster, 128);
    part_c_canvas = img_new();
    img_resize(part_c_canvas, 64, 128);
  }
  void TearDown() override {
    sample_free(&part_c_band_a);
    sample_free(&part_c_band_b);
    raster_free(&part_c_band_raster);
    img_free(&part_c_canvas);
  }
};

TEST_F(PartC, PaletteLookupWrapsAnyInteger) {
  const struct {
    // C++ % keeps the sign, so a negative remainder needs one turn added: -1151 becomes 385. But
    // -1536 must give 0 and not 1536, which is one past the last entry.
    int32_t v;
    uint32_t index;
  } cases[] = {{0, 0}, {1535, 1535}, {1536, 0}, {1919, 383}, {-1, 1535}, {-1151, 385}, {-1536, 0}};
  for (const auto& c : cases) EXPECT_EQ(part_c_pal(c.v), c.index) << c.v;
}

TEST_F(PartC, CurtainColumnsFollowTheWavesAndTheWavesDrift) {
  part_c_top = sample_new();
  sample_resize(part_c_top, state_screen_width);
  part_c_bottom = sample_new();
  sample_resize(part_c_bottom, state_screen_width);
  // Wave 1 turns a quarter per column; waves 2 to 4 stand still at phase 0.
  part_c_curtain_waves[0] = {0, 5, 256};
  part_c_curtain_waves[1] = {0, 0, 0};
  part_c_curtain_waves[2] = {0, -3, 0};
  part_c_curtain_waves[3] = {0, 0, 0};
  part_c_curtain();
  // 192 * sine >> 13: 0, 767 at the peak, -768 at the trough (the shift rounds down).
  const uint32_t top[] = {384, 384 + 767, 384, 1536 + 384 - 768};
  // The waves swing about palette index 384, so column 3 comes to 384 - 768 = -384, which wraps to
  // 1152.
  for (int x = 0; x < 4; x++) {
    EXPECT_EQ(static_cast<uint32_t>(sample_get(part_c_top, x)), top[x]) << x;
    EXPECT_EQ(sample_get(part_c_bottom, x), 384) << x;
    EXPECT_EQ(img_get_pixel(state_objects.screen, x, 0), top[x]) << x;
  }
  // Columns whose two ends agree are one colour from top to bottom.
  EXPECT_EQ(img_get_pixel(state_objects.screen, 2, 255), 384u);
  // Four steps of 256 make one full turn of 1024, so column 4 repeats column 0.
  EXPECT_EQ(img_get_pixel(state_objects.screen, 4, 128), 384u);
  // The stored phase moves once per call by the frame step, not by the step per column, and wraps
  // at 1024: 0 - 3 gives 1021.
  EXPECT_EQ(part_c_curtain_waves[0].phase, 5);
  EXPECT_EQ(part_c_curtain_waves[2].phase, 1021);
  sample_free(&part_c_top);
  sample_free(&part_c_bottom);
}

TEST_F(PartCLetters, BandsAndFillGiveLightRowsOfTheCanvas) {
  // A's waves at the peak give 2 * 192 * 32766 >> 11 = 6143, B's at the trough >> 10.
  part_c_band_waves[0] = {256, 1, 0};
  part_c_band_waves[1] = {256, 0, 0};
  part_c_band_waves[2] = {768, 0, 512};
  part_c_band_waves[3] = {768, 0, 0};
  part_c_bands();
  // 6143 + 384 = 6527, less four turns of 1536, is 383.
  EXPECT_EQ(sample_get(part_c_band_a, 0), (6143 + 384) % 1536);
  // -12288 + 384 = -11904 leaves a remainder of -1152 under C++ %, and one more turn makes it 384.
  EXPECT_EQ(sample_get(part_c_band_b, 0), ((-12288 + 384) % 1536 + 1536) % 1536);
  EXPECT_EQ(sample_get(part_c_band_b, 1), 384);  // wave 7 now at the peak cancels wave 8
  EXPECT_EQ(part_c_band_waves[0].phase, 257);

  for (int r = 0; r < 128; r++) {
    sample_set(part_c_band_a, r, 0x010000 * r);
    sample_set(part_c_band_b, r, 0x000101 * r);
  }
  part_c_fill();
  for (int r : {0, 1, 64, 127}) {
    const uint32_t expected = rgb_add(rgb_add(0x010000u * r, 0x000101u * r), 0xD0C0E0);
    EXPECT_EQ(img_get_pixel(part_c_canvas, 0, r), expected) << r;
    EXPECT_EQ(img_get_pixel(part_c_canvas, 63, r), expected) << r;
  }
  // Row 127 has 0x7F in each channel. Adding 0xD0, 0xC0 and 0xE0 passes 0xFF in all three, so each
  // is held at 0xFF instead of carrying into the next channel.
  EXPECT_EQ(img_get_pixel(part_c_canvas, 0, 127), 0xFFFFFFu);
}

TEST_F(PartCLetters, LettersStandInQuartersAndBounceOneAfterAnother) {
  for (int k = 0; k < 4; k++) {
    state_objects.letter_images[k] = img_new();
    img_resize(state_objects.letter_images[k], 64, 128);
    img_set_pixel(state_objects.letter_images[k], 0, 0, 0xFFFFFF);  // one pixel of letter
  }
  part_c_bounce_phase = 0;
  part_c_letters();
  for (int k = 0; k < 4; k++) {
    const int x = 64 * k;
    // The mask keeps the phase in the positive half of the sine, so letters only rise from row 64.
    // Each trails the one before it by 80 steps: letter 1 reads entry -80 & 511 = 432.
    const int y = 64 - ((sine_table[(-80 * k) & 511] * 128) >> 16);
    EXPECT_NE(img_get_pixel(state_objects.screen, x, y), 0u) << k;
    EXPECT_EQ(img_get_pixel(state_objects.screen, x + 1, y), 0u) << k;  // outside the letter: transparent
    EXPECT_EQ(img_get_pixel(state_objects.screen, x, y + 1), 0u) << k;
  }
  EXPECT_EQ(img_get_pixel(state_objects.screen, 0, 64), 0xD0C0E0u);  // letter 0 rests; bands empty here
  EXPECT_EQ(part_c_canvas->x, 0);                                    // letter 0 is drawn last
}

TEST_F(PartC, InitTintsTheFontSheetAndExitTakesTheTintOffAgain) {
  state_objects.bitmap_pen = font_new();
  state_objects.bitmap_pen->picture = img_new();
  img_resize(state_objects.bitmap_pen->picture, 3, 1);
  uint32_t* sheet = state_objects.bitmap_pen->picture->pixels;
  sheet[0] = 0xCCCCCC;
  sheet[1] = 0xFFFFFF;
  sheet[2] = 0;
  state_objects.logo = logofly_new();

  state_switches.blur_on = state_switches.glare_on = 1;
  parts_start(parts_table[2]);
  // The tint takes 48 from red and 32 from green and adds 48 to blue, so 204 becomes 156, 172 and
  // 252.
  EXPECT_EQ(sheet[0], 0x9CACFCu);  // (156, 172, 252)
  EXPECT_EQ(sheet[1], 0xCFDFFFu);
  EXPECT_EQ(sheet[2], 0u);  // black stays transparent
  EXPECT_EQ(state_objects.logo->x, 192);
  EXPECT_EQ(state_objects.logo->y, 240);
  EXPECT_EQ(state_objects.logo->phase_speed, 20);
  EXPECT_EQ(state_objects.logo->spacing, 100);
  EXPECT_EQ(state_objects.logo->amplitude, 32);
  EXPECT_FALSE(state_switches.fade_on);
  EXPECT_EQ(state_switches.blur_on | state_switches.glare_on, 0);
  ASSERT_NE(part_c_canvas, nullptr);
  EXPECT_EQ(part_c_canvas->width, 64);
  EXPECT_EQ(part_c_canvas->height, 128);
  for (const PART_C_WAVE& w : part_c_curtain_waves) {
    EXPECT_TRUE(w.phase >= 0 && w.phase < 1024);
    EXPECT_TRUE(w.frame_step >= -16 && w.frame_step < 16);
  }

  part_c_exit();
  EXPECT_EQ(sheet[0], 0xCCCCCCu);
  // White's blue was already at 255 when the tint was added, so taking 48 off again leaves 207
  // (0xCF), while red and green return to 255.
  EXPECT_EQ(sheet[1], 0xFFFFCFu);  // saturated white comes back pale yellow
  EXPECT_EQ(sheet[2], 0u);
  EXPECT_EQ(part_c_canvas, nullptr);
  EXPECT_EQ(part_c_top, nullptr);
  EXPECT_EQ(part_c_band_raster, nullptr);
}

TEST_F(PartC, InitDrawsTheBandWavesBeforeTheCurtainWaves) {
  overlay_rasters_init();  // the background raster exists already, as after the first part
  const struct {
    int frame_mod, step_mod;
  } band[4] = {{24, 6}, {20, 8}, {16, 10}, {32, 12}}, curtain[4] = {{32, 8}, {32, 10}, {32, 12}, {32, 12}};
  // From here the test makes init's draws itself: the fade grey, the band raster's speed, then
  // three for each wave. A change of order in init would shift the values that follow.
  random_seed(4027);
  const uint32_t grey = (rnd() & 0x3F) + 0x40;
  const int speed = 65536 + random_raw() % 1048575;  // the band raster
  PART_C_WAVE bands[4], waves[4];
  // Pass 0 fills the band waves and pass 1 the curtain waves. A modulus m gives -m/2 to m/2 - 1,
  // so 24 means -12 to 11.
  for (int pass = 0; pass < 2; pass++) {
    for (int k = 0; k < 4; k++) {
      const auto& m = pass == 0 ? band[k] : curtain[k];
      PART_C_WAVE& w = pass == 0 ? bands[k] : waves[k];
      w.phase = rnd() & 1023;
      w.frame_step = rnd() % m.frame_mod - m.frame_mod / 2;
      w.step = rnd() % m.step_mod - m.step_mod / 2;
    }
  }
  const int next = random_raw();

  random_seed(4027);
  part_c_init();
  EXPECT_EQ(random_raw(), next);
  EXPECT_EQ(state_switches.fade_step, grey * 0x010101u);
  ASSERT_NE(part_c_band_raster, nullptr);
  EXPECT_EQ(part_c_band_raster->speed, speed);
  EXPECT_EQ(part_c_band_raster->count, 128);
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(part_c_band_waves[k].phase, bands[k].phase) << k;
    EXPECT_EQ(part_c_band_waves[k].frame_step, bands[k].frame_step) << k;
    EXPECT_EQ(part_c_band_waves[k].step, bands[k].step) << k;
    EXPECT_EQ(part_c_curtain_waves[k].phase, waves[k].phase) << k;
    EXPECT_EQ(part_c_curtain_waves[k].frame_step, waves[k].frame_step) << k;
    EXPECT_EQ(part_c_curtain_waves[k].step, waves[k].step) << k;
  }
  EXPECT_EQ(part_c_top->count, state_screen_width);
  EXPECT_EQ(part_c_band_a->count, 128);
  part_c_exit();
}

}  // namespace
