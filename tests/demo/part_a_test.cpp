#include "demo/part_a.h"

#include <gtest/gtest.h>

#include "core/list.h"
#include "core/sample.h"
#include "core/sine.h"
#include "demo/demo.h"
#include "gfx/img.h"
#include "gfx/obj2d.h"
#include "gfx/seg2d.h"
#include "gfx/sineline.h"
#include "platform/fps.h"
#include "tests/demo/part_fixture.h"

namespace {

// A trail of a one-point icon: every copy is one pixel at its position path point
// (minus 32) in its palette colour, so the copies can be counted on the screen.
class PartATrail : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_fps = fps;
    fps = fps_new();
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
    fps_free(&fps);
    fps = saved_fps;
  }
  static int lit_pixels() { return PartScreen::lit_pixels(); }
  uint32_t copy_pixel(int i) const {
    return img_get_pixel(screen, 8 + 5 * (i % 32), 8 + 5 * (i / 32));
  }
  PartScreen fixture{0x100000};
  FPS* saved_fps = nullptr;
  OBJ2D* icon = nullptr;
};

TEST_F(PartATrail, CopiesSwellWithTheSineOfTheFrameCounter) {
  const struct {
    int frames;
    int copies;
  } cases[] = {
      {0, 1},        // sine 0
      {2, 1},        // sine[4] >> 10 = 0
      {64, 22},      // sine[128] = 23170
      {128, 31},     // the peak: points 1 to 31
      {300, 1},      // negative half
      {262016, 31},  // 2f mod 1023 = 256, while 2f mod 1024 would be the trough
  };
  for (const auto& c : cases) {
    img_clear(screen, 0);
    fps->frames = c.frames;
    part_a_trail();
    EXPECT_EQ(lit_pixels(), c.copies) << "frame " << c.frames;
    EXPECT_EQ(copy_pixel(0), 0u) << "point 0 is never used";
    for (int i = 1; i <= c.copies; i++) {
      EXPECT_EQ(copy_pixel(i), 0x100000u + ((c.frames + i) * 64) % 1536) << c.frames << " copy " << i;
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
  fps->frames = 271;  // 2f mod 1023 = 542: one copy
  img_clear(screen, 0);
  part_a_trail();
  for (int y = 8; y <= 39; y++) EXPECT_NE(img_get_pixel(screen, 13, y), 0u) << y;
  EXPECT_EQ(img_get_pixel(screen, 13, 40), 0u);
  EXPECT_EQ(img_get_pixel(screen, 14, 8), 0u);
  EXPECT_EQ(lit_pixels(), 32);
}

}  // namespace
