/*
 * Checks the strand part one function at a time and then as a whole. The drawing and stepping
 * tests write strands into a table by hand, call one function and read back pixels or slots; the
 * last test starts the part through the parts table and then initialises it again. Trail image and
 * strand table are globals, so a PartScreen resets the demo state around each test. Random values
 * are checked by seeding, making the same draws in the test, then seeding again and running the
 * real function.
 */
#include "demo/part_b.h"

#include <gtest/gtest.h>

#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "part_fixture.h"

namespace {

// Test values for one strand: the wave, colour and middle row of each of its two ends. A strand in
// the table has twelve slots, so set_strand leaves two as the resize made them.
struct Strand {
  int32_t phase_1, speed_1, amplitude_1, colour_1, base_1;
  int32_t phase_2, speed_2, amplitude_2, colour_2, base_2;
};

class PartB : public ::testing::Test {
 protected:
  void SetUp() override {
    part_b_trail = img_new();
    img_resize(part_b_trail, state_screen_width, state_screen_height);
    part_b_strands = sample_new();
    sample_resize(part_b_strands, part_b_strand_slots * part_b_strand_size);
    part_b_strands_in_use = 0;
  }
  void set_strand(int k, const Strand& s) {
    const int b = k * part_b_strand_size;
    sample_set(part_b_strands, b + part_b_phase_1, s.phase_1);
    sample_set(part_b_strands, b + part_b_speed_1, s.speed_1);
    sample_set(part_b_strands, b + part_b_amplitude_1, s.amplitude_1);
    sample_set(part_b_strands, b + part_b_colour_1, s.colour_1);
    sample_set(part_b_strands, b + part_b_base_1, s.base_1);
    sample_set(part_b_strands, b + part_b_phase_2, s.phase_2);
    sample_set(part_b_strands, b + part_b_speed_2, s.speed_2);
    sample_set(part_b_strands, b + part_b_amplitude_2, s.amplitude_2);
    sample_set(part_b_strands, b + part_b_colour_2, s.colour_2);
    sample_set(part_b_strands, b + part_b_base_2, s.base_2);
  }
  uint32_t column(int y) const { return img_get_pixel(part_b_trail, state_screen_width - 1, y); }
  // As a member it is constructed before SetUp runs, so the state reset in its constructor comes
  // before the trail and strands are allocated.
  PartScreen fixture;
};

TEST_F(PartB, TrailMovesAsEightOneColumnShifts) {
  uint32_t seed = 99;
  // Noise in every pixel lets a wrong shift show up anywhere. The top 24 bits are taken because
  // the low bits of such a generator repeat after short periods.
  for (int i = 0; i < state_screen_width * state_screen_height; i++)
    part_b_trail->pixels[i] = (seed = seed * 69069u + 1u) >> 8;
  IMG* expected = img_new();
  img_resize(expected, state_screen_width, state_screen_height);
  img_copy(part_b_trail, expected);
  // The reference uses the plain one-column shift, so the trail function may work in any way as
  // long as the pixels agree, including those at the edges.
  for (int i = 0; i < 8; i++) imgfx_shift(expected, 1, 0);
  part_b_shift_trail();
  for (int i = 0; i < state_screen_width * state_screen_height; i++)
    ASSERT_EQ(part_b_trail->pixels[i], expected->pixels[i]) << i % state_screen_width << "," << i / state_screen_width;
  img_free(&expected);
}

TEST_F(PartB, PlainColumnDrawsStrandsBetweenSineRowsOverTheBackground) {
  // Strand 0: ends at 100 + (64 * sine[256]) >> 16 = 131 and 100 + (32 * sine[768]) >> 16 = 84
  // (the shift rounds towards minus infinity), red at the first end, blue at the second.
  set_strand(0, {256, 0, 64, 0xFF0000, 100, 768, 0, 32, 0x0000FF, 100});
  // Strand 1 crosses row 120 and is drawn over strand 0 there.
  set_strand(1, {0, 0, 0, 0x00FF00, 120, 0, 0, 0, 0x00FF00, 120});
  part_b_strands_in_use = 2;
  for (unsigned char white : {0, 1}) {
    state_switches.white_on = white;
    img_clear(part_b_trail, 0x123456);
    part_b_draw_column();
    const uint32_t background = white ? 0xFFFFFFu : 0u;
    EXPECT_EQ(column(0), background);
    EXPECT_EQ(column(83), background);
    EXPECT_EQ(column(84), 0x0000FEu);  // the shaded line ends one step short of full blue
    EXPECT_EQ(column(131), 0xFF0000u);
    EXPECT_EQ(column(132), background);
    EXPECT_EQ(column(120), 0x00FF00u);
    EXPECT_EQ(img_get_pixel(part_b_trail, state_screen_width - 2, 100), 0x123456u);  // only the last column
  }
}

TEST_F(PartB, OnlyStrandsInUseAreDrawnAndStepped) {
  set_strand(0, {1020, 10, 0, 0xFFFFFF, 10, 3, -25, 0, 0xFFFFFF, 10});
  set_strand(1, {5, 7, 0, 0xFFFFFF, 20, 5, 7, 0, 0xFFFFFF, 20});
  part_b_strands_in_use = 1;
  part_b_draw_column();
  EXPECT_EQ(column(10), 0xFFFFFFu);
  EXPECT_EQ(column(20), 0u);
  part_b_strands_step();
  // Phases wrap at 1024 in both directions: 1020 + 10 = 1030 becomes 6, and 3 - 25 = -22 becomes
  // 1002. Strand 1 is outside the count in use, so its phase stays 5 despite its speed of 7.
  EXPECT_EQ(sample_get(part_b_strands, part_b_phase_1), 6);
  EXPECT_EQ(sample_get(part_b_strands, part_b_phase_2), 1002);
  EXPECT_EQ(sample_get(part_b_strands, part_b_strand_size + part_b_phase_1), 5);
}

TEST_F(PartB, AdditiveColumnAddsQuarterColoursAndSaturates) {
  for (int strands : {1, 4, 5}) {
    for (int k = 0; k < strands; k++) set_strand(k, {0, 0, 0, 0xFFFFFF, 50, 0, 0, 0, 0xFFFFFF, 50});
    // A plain colour is cut to a quarter per channel before it is added.
    set_strand(strands, {0, 0, 0, 0x80C0FF, 60, 0, 0, 0, 0x80C0FF, 60});
    part_b_strands_in_use = strands + 1;
    state_switches.white_on = 1;  // additive columns are black whatever the background switch says
    part_b_draw_column_add();
    // Indexed by the number of white strands stacked on row 50; the entries for 0, 2 and 3 are not
    // looked up. Each strand adds 0x3F per channel, so four give 0xFC and a fifth would give
    // 0x13B, which is held at 0xFF.
    const uint32_t expected[] = {0, 0x3F3F3F, 0, 0, 0xFCFCFC, 0xFFFFFF};
    EXPECT_EQ(column(50), expected[strands]) << strands << " strands";
    EXPECT_EQ(column(60), 0x20303Fu);
    EXPECT_EQ(column(0), 0u);
  }
}

TEST_F(PartB, StrandsInitFillsTheLastStrandFirstInSlotOrder) {
  random_seed(4027);
  int32_t expected[part_b_strand_size];
  expected[0] = rnd() & 1023;
  expected[1] = rnd() % 50 - 25;
  expected[2] = (rnd() % 256) / 4;
  expected[3] = rnd() % 32 - 16;
  expected[4] = rnd() & 0xFFFFFF;
  expected[5] = rnd() % 256;
  expected[6] = rnd() & 1023;
  expected[7] = rnd() % 40 - 20;
  expected[8] = (rnd() % 256) / 8;
  expected[9] = rnd() % 32 - 16;
  expected[10] = rnd() & 0xFFFFFF;
  expected[11] = expected[5] + rnd() % 129 - 64;
  // Skips the twelve draws of each of the other 63 strands, which are filled before the count in
  // use and the mode are drawn.
  for (int i = 0; i < 63 * 12; i++) rnd();
  const int32_t in_use = rnd() % 16 + 16;
  const int32_t mode = rnd() & 1;
  const int after = random_raw();

  random_seed(4027);
  part_b_strands_init();
  for (int s = 0; s < part_b_strand_size; s++) {
    EXPECT_EQ(sample_get(part_b_strands, 63 * part_b_strand_size + s), expected[s]) << "slot " << s;
  }
  EXPECT_EQ(part_b_strands_in_use, in_use);
  EXPECT_EQ(part_b_mode, mode);
  // Checks that init made as many draws as the test did: one more or less would leave the
  // generator at another point.
  EXPECT_EQ(random_raw(), after);
  for (int k = 0; k < part_b_strand_slots; k++) {
    const int b = k * part_b_strand_size;
    const int d = sample_get(part_b_strands, b + part_b_base_2) - sample_get(part_b_strands, b + part_b_base_1);
    EXPECT_TRUE(d >= -64 && d <= 64) << k;
  }
}

TEST_F(PartB, PictureIsSkippedOnceThenBouncesCentred) {
  state_objects.logo_picture = img_new();
  img_resize(state_objects.logo_picture, 128, 64);
  img_clear(state_objects.logo_picture, 0xABCDEF);
  part_b_picture_seen = nullptr;

  part_b_picture_phase = 256;
  part_b_draw_picture();
  EXPECT_EQ(img_get_pixel(state_objects.screen, 100, 100), 0u);
  part_b_draw_picture();
  // Top row at (256 - 64) / 2 + (32766 * 128) >> 16 = 96 + 63.
  EXPECT_EQ(state_objects.logo_picture->x, 64);
  // The shift rounds down, so the peak gives 63 and not 64: 32766 * 128 = 4194048, just short of
  // 64 * 65536 = 4194304.
  EXPECT_EQ(state_objects.logo_picture->y, 159);
  EXPECT_EQ(img_get_pixel(state_objects.screen, 64, 159), 0xABCDEFu);
  EXPECT_EQ(img_get_pixel(state_objects.screen, 63, 159), 0u);
  EXPECT_EQ(img_get_pixel(state_objects.screen, 64, 158), 0u);
  part_b_picture_phase = 768;
  part_b_draw_picture();
  // At the trough the same rounding gives the full -64, so the top row is 96 - 64 = 32.
  EXPECT_EQ(state_objects.logo_picture->y, 32);
}

TEST(PartBInit, TrailImageCarriesOverWhileStrandsAreRebuilt) {
  PartScreen fixture;
  random_seed(4027);
  const uint32_t expected_grey = (rnd() & 0x3F) + 0x40;
  const int32_t last_strand_phase = rnd() & 1023;  // the strands follow the fade step
  random_seed(4027);
  // Switched on first so that the check below shows the part turning them off.
  state_switches.blur_on = state_switches.glare_on = 1;
  parts_start(parts_table[1]);
  ASSERT_NE(part_b_trail, nullptr);
  EXPECT_EQ(part_b_trail->width, state_screen_width);
  EXPECT_EQ(part_b_trail->height, state_screen_height);
  EXPECT_EQ(img_get_pixel(part_b_trail, 10, 10), 0u);  // created black
  EXPECT_TRUE(state_switches.white_on);
  EXPECT_FALSE(state_switches.fade_on);
  EXPECT_EQ(state_switches.blur_on | state_switches.glare_on, 0);
  EXPECT_EQ(state_switches.fade_step, expected_grey * 0x010101u);
  EXPECT_EQ(sample_get(part_b_strands, 63 * part_b_strand_size + part_b_phase_1), last_strand_phase);

  IMG* trail = part_b_trail;
  // The marker pixel and the saved pointer show whether a second init keeps the image or makes a
  // new one.
  img_set_pixel(trail, 10, 10, 0x123456);
  const int32_t first_colour = sample_get(part_b_strands, part_b_colour_1);
  part_b_init();
  EXPECT_EQ(part_b_trail, trail);
  EXPECT_EQ(img_get_pixel(part_b_trail, 10, 10), 0x123456u);  // never cleared
  EXPECT_NE(sample_get(part_b_strands, part_b_colour_1), first_colour);
  EXPECT_EQ(part_b_strands->count, part_b_strand_slots * part_b_strand_size);
}

}  // namespace
