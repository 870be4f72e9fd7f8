#include "demo/part_a.h"

#include <gtest/gtest.h>

#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/overlay.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/obj2d.h"
#include "gfx/raster.h"
#include "gfx/seg2d.h"
#include "gfx/sineline.h"
#include "platform/fps.h"
#include "part_fixture.h"

namespace {

// A trail of a one-point icon: every copy is one pixel at its position path point
// (minus 32) in its palette colour, so the copies can be counted on the screen.
class PartATrail : public ::testing::Test {
 protected:
  void SetUp() override {
    state_objects.fps = fps_new();
    icon = obj2d_new();
    SEG2D* dot = seg2d_new();
    dot->a->x = dot->a->y = dot->b->x = dot->b->y = 0;
    obj2d_add_segment(icon, dot);
    part_a_trail_icon = icon;
    part_a_trail_clone = obj2d_clone(icon);
    part_a_position_path = sineline_new();
    part_a_size_path = sineline_new();
    sineline_set_count(part_a_position_path, 128);
    sineline_set_count(part_a_size_path, 128);
    for (int i = 0; i < 128; i++) {
      part_a_position_path->points[2 * i] = 40 + 5 * (i % 32);
      part_a_position_path->points[2 * i + 1] = 40 + 5 * (i / 32);
      part_a_size_path->points[2 * i] = 31;  // scale 32 / 32
    }
  }
  void TearDown() override {
    sineline_free(&part_a_position_path);
    sineline_free(&part_a_size_path);
    obj2d_free(&part_a_trail_clone);
    obj2d_free(&icon);
    part_a_trail_icon = nullptr;
  }
  static int lit_pixels() { return PartScreen::lit_pixels(); }
  uint32_t copy_pixel(int i) const { return img_get_pixel(state_objects.screen, 8 + 5 * (i % 32), 8 + 5 * (i / 32)); }
  PartScreen fixture{0x100000};
  OBJ2D* icon = nullptr;
};

TEST_F(PartATrail, CopiesSwellWithTheSineOfTheFrameCounter) {
  const struct {
    int frames;
    int copies;
  } cases[] = {
      {0, 1},          // sine 0
      {2, 1},          // sine[4] >> 10 = 0
      {64, 22},        // sine[128] = 23170
      {128, 31},       // the peak: points 1 to 31
      {300, 1},        // negative half
      {262016, 31},    // 2f mod 1023 = 256, while 2f mod 1024 would be the trough
      {33554432, 12},  // (f + i) * 64 no longer fits in 32 bits; the colours go on cycling
  };
  for (const auto& c : cases) {
    img_clear(state_objects.screen, 0);
    state_objects.fps->frames = c.frames;
    part_a_trail();
    EXPECT_EQ(lit_pixels(), c.copies) << "frame " << c.frames;
    EXPECT_EQ(copy_pixel(0), 0u) << "point 0 is never used";
    for (int i = 1; i <= c.copies; i++) {
      EXPECT_EQ(copy_pixel(i), 0x100000u + (int64_t{c.frames} + i) * 64 % 1536) << c.frames << " copy " << i;
    }
  }
}

TEST_F(PartATrail, CopiesAreScaledBySizeOver32AndTurnedAboutTheIconOrigin) {
  // The icon becomes a segment (0, 0)-(16, 0); copy 1 is scaled by (63 + 1) / 32 and
  // turned by (f + 1) * 16 = 4352, a quarter turn: (1024, 0) turns to (0, 1023), / 32.
  SEG2D* s = static_cast<SEG2D*>(list_get(icon->segments, 0));
  s->b->x = 16;
  obj2d_free(&part_a_trail_clone);
  part_a_trail_clone = obj2d_clone(icon);
  part_a_size_path->points[2] = 63;
  state_objects.fps->frames = 271;  // 2f mod 1023 = 542: one copy
  img_clear(state_objects.screen, 0);
  part_a_trail();
  for (int y = 8; y <= 39; y++) EXPECT_NE(img_get_pixel(state_objects.screen, 13, y), 0u) << y;
  EXPECT_EQ(img_get_pixel(state_objects.screen, 13, 40), 0u);
  EXPECT_EQ(img_get_pixel(state_objects.screen, 14, 8), 0u);
  EXPECT_EQ(lit_pixels(), 32);
}

// An icon pen over a list of one-dot icons drawing into the test screen: each icon
// drawn shows as one pixel at the pen position in the icon's colour.
class PartAPen : public ::testing::Test {
 protected:
  void SetUp() override {
    state_objects.icon_pen = lfont_new();
    state_objects.icon_pen->glyphs = list_new();
    for (int i = 0; i < icons; i++) {
      OBJ2D* o = obj2d_new();
      SEG2D* dot = seg2d_new();
      dot->b->x = dot->b->y = 0;
      obj2d_add_segment(o, dot);
      list_push(state_objects.icon_pen->glyphs, o);
    }
    state_objects.icon_pen->target = state_objects.screen;
  }
  static constexpr int icons = 7;
  PartScreen fixture;
};

TEST_F(PartAPen, SwarmDrawsTwoTo33RandomLightIconsInDrawOrder) {
  for (unsigned seed : {1u, 4027u, 99u}) {
    img_clear(state_objects.screen, 0);
    IMG* expected = img_new();
    img_resize(expected, state_screen_width, state_screen_height);
    random_seed(seed);
    const int copies = (rnd() & 31) + 2;
    int angle = 0, s = 0;
    for (int i = 0; i < copies; i++) {
      angle = rnd() % 1024;
      s = rnd() % 2 + 1;
      const int x = rnd() % 256 - 16 * s / 2;
      const int y = rnd() % 256 - 16 * s / 2;
      img_set_pixel(expected, x, y, (static_cast<uint32_t>(random_raw()) & 0x7F7F7F) | 0x808080);
    }
    const int next = random_raw();

    random_seed(seed);
    part_a_swarm_index = 5;
    part_a_swarm();
    EXPECT_EQ(random_raw(), next) << "seed " << seed;
    EXPECT_EQ(state_objects.icon_pen->character, 5);
    EXPECT_EQ(state_objects.icon_pen->angle, angle);
    EXPECT_EQ(state_objects.icon_pen->scale->x, s);
    EXPECT_EQ(state_objects.icon_pen->scale->y, s);
    int wrong = 0;
    for (int i = 0; i < state_screen_width * state_screen_height; i++)
      wrong += state_objects.screen->pixels[i] != expected->pixels[i];
    EXPECT_EQ(wrong, 0) << "seed " << seed << ", " << copies << " copies";
    EXPECT_GT(PartScreen::lit_pixels(), 0);
    img_free(&expected);
  }
}

// The waves that sineline_randomise makes from the next 18 raw draws.
struct Waves {
  int phase[3][2], phase_step[3][2], point_step[3][2];
};
Waves draw_waves() {
  // Per wave: phase step (r mod m) + a, point step (r mod m) + a (+ 1 for y), and a sign.
  const struct {
    int step_mod, step_add, point_mod, point_add, sign;
  } wave[3] = {{16, 3, 8, 5, 1}, {8, 2, 16, 6, -1}, {4, 1, 32, 7, 1}};
  Waves w{};
  for (int k = 0; k < 3; k++) {
    w.phase[k][0] = random_raw() % 1024;
    w.phase[k][1] = random_raw() % 1024;
    w.phase_step[k][0] = wave[k].sign * (random_raw() % wave[k].step_mod + wave[k].step_add);
    w.phase_step[k][1] = wave[k].sign * (random_raw() % wave[k].step_mod + wave[k].step_add);
    w.point_step[k][0] = wave[k].sign * (random_raw() % wave[k].point_mod + wave[k].point_add);
    w.point_step[k][1] = wave[k].sign * (random_raw() % wave[k].point_mod + wave[k].point_add + 1);
  }
  return w;
}

TEST_F(PartAPen, InitTakesItsRandomNumbersInOrder) {
  // The overlays' records exist already, as after the first part: their inits then take
  // only the bar count.
  overlay_rasters_init();
  overlay_bars_init();
  for (unsigned seed : {3u, 4027u}) {
    random_seed(seed);
    const int speed = 65536 + random_raw() % 1048575;
    for (int i = 0; i < 9; i++) rnd();
    for (int i = 0; i < 4 * 18 + 2 * 18; i++) random_raw();  // two new lines, two new counts
    const Waves position = draw_waves();
    const Waves size = draw_waves();
    const int trail = rnd() % icons;
    const uint32_t grey = (rnd() & 0x3F) + 0x20;
    const bool white = rnd() & 1;
    const int swarm = rnd() % icons;
    rnd();  // bar count
    const int next = random_raw();

    random_seed(seed);
    parts_start(parts_table[0]);
    EXPECT_EQ(random_raw(), next) << "seed " << seed;
    ASSERT_NE(part_a_spare_raster, nullptr);
    EXPECT_EQ(part_a_spare_raster->speed, speed);
    EXPECT_EQ(part_a_spare_raster->count, state_screen_height);
    ASSERT_NE(part_a_position_path, nullptr);
    ASSERT_NE(part_a_size_path, nullptr);
    EXPECT_EQ(part_a_position_path->count, 128);
    EXPECT_EQ(part_a_size_path->count, 128);
    const int position_steps[3] = {48, 24, 32}, size_steps[3] = {16, 24, 32};
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(part_a_position_path->phase[k].x, position.phase[k][0]) << k;
      EXPECT_EQ(part_a_position_path->phase[k].y, position.phase[k][1]) << k;
      EXPECT_EQ(part_a_position_path->phase_step[k].x, position.phase_step[k][0]) << k;
      EXPECT_EQ(part_a_position_path->phase_step[k].y, position.phase_step[k][1]) << k;
      EXPECT_EQ(part_a_position_path->point_step[k].x, position_steps[k]) << k;
      EXPECT_EQ(part_a_position_path->point_step[k].y, position_steps[k]) << k;
      EXPECT_EQ(part_a_size_path->phase[k].x, size.phase[k][0]) << k;
      EXPECT_EQ(part_a_size_path->phase_step[k].y, size.phase_step[k][1]) << k;
      EXPECT_EQ(part_a_size_path->point_step[k].x, size_steps[k]) << k;
      EXPECT_EQ(part_a_size_path->point_step[k].y, size.point_step[k][1]) << k;
    }
    EXPECT_EQ(part_a_trail_icon, list_get(state_objects.icon_pen->glyphs, trail));
    ASSERT_NE(part_a_trail_clone, nullptr);
    EXPECT_NE(part_a_trail_clone, part_a_trail_icon);
    EXPECT_EQ(part_a_swarm_index, swarm);
    EXPECT_EQ(state_switches.fade_step, grey * 0x010101u);
    EXPECT_EQ(state_switches.white_on, white ? 1 : 0);
    EXPECT_EQ(state_switches.fade_on, white ? 0 : 1);
    EXPECT_EQ(state_switches.rasters_on, 0);
    EXPECT_EQ(state_switches.blur_on | state_switches.glare_on, 0);

    part_a_exit();
    EXPECT_EQ(part_a_spare_raster, nullptr);
    EXPECT_EQ(part_a_position_path, nullptr);
    EXPECT_EQ(part_a_size_path, nullptr);
    EXPECT_EQ(part_a_trail_clone, nullptr);
  }
}

}  // namespace
