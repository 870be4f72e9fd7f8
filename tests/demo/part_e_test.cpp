/*
 * Checks that the part creates its four chains and scratch image once, keeps them across later
 * starts and gives the chains new random values each time. The first test restarts the part
 * repeatedly and compares pointers and settings; the second replays the random draws to pin down
 * their order.
 */
#include "demo/part_e.h"

#include <gtest/gtest.h>

#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/sineline.h"
#include "part_fixture.h"

namespace {

TEST(PartE, InitMakesFourChainsOnceAndReRandomisesThemEveryTime) {
  PartScreen fixture(0x200000);
  state_objects.bitmap_pen = font_new();
  random_seed(4027);

  part_e_init();
  ASSERT_NE(part_e_lines, nullptr);
  ASSERT_EQ(part_e_lines->count, 4);
  SINELINE* first[4];
  int32_t phases[4];
  for (int i = 0; i < 4; i++) {
    first[i] = static_cast<SINELINE*>(list_get(part_e_lines, i));
    ASSERT_NE(first[i], nullptr);
    phases[i] = first[i]->phase[0].x;
  }
  IMG* scratch = part_e_scratch;
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(scratch->width, state_screen_width);

  int active_seen = 0;
  // The seed above is fixed, so these twelve starts go the same way in each run. The bits
  // collected in active_seen must show that the counts 1 to 4 all occur.
  for (int run = 0; run < 12; run++) {
    state_switches.blur_on = state_switches.glare_on = 1;
    parts_start(parts_table[4]);
    EXPECT_EQ(part_e_lines->count, 4);
    EXPECT_EQ(part_e_scratch, scratch);
    EXPECT_GE(part_e_active, 1);
    EXPECT_LE(part_e_active, 4);
    active_seen |= 1 << (part_e_active - 1);
    EXPECT_FALSE(state_switches.fade_on);
    EXPECT_EQ(state_switches.blur_on | state_switches.glare_on, 0);
    EXPECT_EQ(state_switches.fade_step, 0x101010u);
    for (int i = 0; i < 4; i++) {
      const SINELINE* s = static_cast<const SINELINE*>(list_get(part_e_lines, i));
      EXPECT_EQ(s, first[i]);
      EXPECT_EQ(s->count, 128);
      EXPECT_EQ(s->point_step[0].x, 5);
      EXPECT_EQ(s->point_step[1].x, 11);
      EXPECT_EQ(s->point_step[2].x, 17);
      EXPECT_EQ(s->point_step[0].y, 7);
      EXPECT_EQ(s->point_step[1].y, 13);
      EXPECT_EQ(s->point_step[2].y, 19);
      EXPECT_EQ(s->size.x, state_screen_width);
      // Palette colours run from 0x200000 to 0x2005FF, so masking off the low 11 bits leaves
      // 0x200000.
      EXPECT_EQ(s->colour & 0xFFF800u, 0x200000u) << "a palette colour";
    }
  }
  EXPECT_EQ(active_seen, 0xF);
  bool changed = false;
  for (int i = 0; i < 4; i++) changed |= first[i]->phase[0].x != phases[i];
  EXPECT_TRUE(changed);
}

TEST(PartE, InitDrawsLastLineFirstColourAfterBothRandomisesThenActiveAndBackground) {
  PartScreen fixture(0x200000);
  state_objects.bitmap_pen = font_new();
  // The lines are created before the generator is seeded, so whatever that draws stays out of the
  // replay.
  part_e_init();  // the lines exist from here on

  random_seed(31);
  struct Expected {
    int32_t phase0x, step2y;
    uint32_t colour;
  } expected[4];
  // The last line is handled first. Each takes 18 raw draws for the point count, 18 more that give
  // the values it keeps, then one rnd() for its colour.
  for (int i = 3; i >= 0; i--) {
    for (int k = 0; k < 18; k++) random_raw();  // the new point count randomises once
    int r[18];
    for (int& v : r) v = random_raw();
    expected[i] = {r[0] % 1024, r[15] % 4 + 1, 0x200000u + static_cast<uint32_t>(rnd() % 1536)};
  }
  const int active = rnd() % 4 + 1;
  const int white = rnd() & 1;

  random_seed(31);
  part_e_init();
  for (int i = 0; i < 4; i++) {
    const SINELINE* s = static_cast<const SINELINE*>(list_get(part_e_lines, i));
    EXPECT_EQ(s->phase[0].x, expected[i].phase0x) << i;
    EXPECT_EQ(s->phase_step[2].y, expected[i].step2y) << i;
    EXPECT_EQ(s->colour, expected[i].colour) << i;
  }
  EXPECT_EQ(part_e_active, active);
  EXPECT_EQ(state_switches.white_on, white);
}

}  // namespace
