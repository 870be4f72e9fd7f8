#include "demo/part_d.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/list.h"
#include "core/random.h"
#include "core/sine.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "gfx/circle.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/obj2d.h"
#include "gfx/seg2d.h"
#include "gfx/vec2d.h"
#include "platform/fps.h"
#include "part_fixture.h"

namespace {

class PartD : public ::testing::Test {
 protected:
  void SetUp() override { part_d_bubble_list = list_new(); }
  static CIRCLE* make(int x, int y, int r, uint32_t colour = 0x102030) {
    CIRCLE* c = circle_new();
    c->centre->x = x;
    c->centre->y = y;
    c->radius = r;
    c->colour = colour;
    return c;
  }
  CIRCLE* add(int x, int y, int r) {
    CIRCLE* c = make(x, y, r);
    list_push(part_d_bubble_list, c);
    return c;
  }
  PartScreen fixture;
};

TEST_F(PartD, TouchingAnyBubbleCountsTouchingAsOverlap) {
  CIRCLE* alone = make(0, 0, 1);
  EXPECT_FALSE(part_d_touches_any(alone));  // empty list
  circle_free(&alone);
  add(200, 200, 2);
  add(100, 100, 5);
  const struct {
    int x, y;
    bool touches;
  } cases[] = {
      {106, 100, true},                     // distance 6 = 5 + 1
      {107, 100, false}, {103, 104, true},  // distance 5
      {104, 105, false},                    // 16 + 25 = 41 > 36
      {203, 200, true},                     // the other bubble
      {0, 0, false},
  };
  for (const auto& c : cases) {
    CIRCLE* candidate = make(c.x, c.y, 1);
    EXPECT_EQ(part_d_touches_any(candidate), c.touches) << c.x << "," << c.y;
    circle_free(&candidate);
  }
}

TEST_F(PartD, GrowingBurstsTheLaterOfTwoTouchingBubbles) {
  CIRCLE* first = add(50, 50, 5);
  add(61, 50, 5);     // 11 apart: at radii 6 and 5 they touch (121 >= 121)
  add(200, 200, 10);  // far from both
  part_d_grow();
  ASSERT_EQ(part_d_bubble_list->count, 2);
  // Grown bubbles go back at the end in the order they were processed.
  const CIRCLE* a = static_cast<const CIRCLE*>(list_get(part_d_bubble_list, 0));
  const CIRCLE* b = static_cast<const CIRCLE*>(list_get(part_d_bubble_list, 1));
  EXPECT_EQ(a->radius, 11);
  EXPECT_EQ(b, first);
  EXPECT_EQ(b->radius, 6);
}

TEST_F(PartD, BubbleIsARingWithAHighlightUpLeft) {
  struct Pixel {
    int x, y;
  };
  const struct {
    int x, y, r;
    Pixel ring;
    Pixel lit[3];  // highlight
    Pixel dark[2];
  } cases[] = {
      // Radius 1: four ring pixels around the centre, the highlight on the centre.
      {5, 5, 1, {4, 5}, {{5, 5}, {5, 5}, {5, 5}}, {{4, 4}, {6, 6}}},
      // Radius 3: a one-pixel highlight one up and one left.
      {20, 20, 3, {20, 23}, {{19, 19}, {19, 19}, {19, 19}}, {{20, 20}, {18, 19}}},
      // Radius 8: a highlight disc of radius 2 centred 4 up and 4 left.
      {40, 40, 8, {48, 40}, {{36, 36}, {34, 36}, {36, 38}}, {{36, 39}, {39, 36}}},
  };
  const uint32_t colour = 0x102030;
  const uint32_t light = colour + 0x808080;
  for (uint32_t clear : {0u, 0xFFFFFFu}) {
    state_switches.clear_colour = clear;
    const uint32_t ring = clear ? light : colour;  // after a white clear the ring is light too
    for (const auto& c : cases) {
      img_clear(state_objects.screen, 0);
      CIRCLE* bubble = make(c.x, c.y, c.r, colour);
      part_d_draw_bubble(bubble);
      EXPECT_EQ(img_get_pixel(state_objects.screen, c.ring.x, c.ring.y), ring) << c.r;
      for (const Pixel& p : c.lit) EXPECT_EQ(img_get_pixel(state_objects.screen, p.x, p.y), light) << c.r;
      for (const Pixel& p : c.dark) EXPECT_EQ(img_get_pixel(state_objects.screen, p.x, p.y), 0u) << c.r;
      EXPECT_EQ(bubble->centre->x, c.x);  // the bubble itself is unchanged
      EXPECT_EQ(bubble->radius, c.r);
      circle_free(&bubble);
    }
  }
}

TEST_F(PartD, SpawnedBubblesNeverTouchAndCountForLaterAttempts) {
  // After many frames of spawning and growing no two bubbles touch: a candidate
  // that touches one is dropped, and a bubble that grows into another bursts.
  random_seed(4027);
  for (int i = 0; i < 40; i++) {
    part_d_spawn();
    part_d_grow();
  }
  const int n = part_d_bubble_list->count;
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; i++) {
    for (int j = i + 1; j < n; j++) {
      EXPECT_FALSE(circle_overlaps(static_cast<const CIRCLE*>(list_get(part_d_bubble_list, i)),
                                   static_cast<const CIRCLE*>(list_get(part_d_bubble_list, j))))
          << i << " " << j;
    }
  }
}

TEST_F(PartD, SpawnDrawsXYAndColourForEveryAttemptKeptOrNot) {
  add(128, 128, 90);  // a big bubble: most candidates touch it and are dropped
  struct Candidate {
    int x, y;
    uint32_t colour;
  };
  random_seed(77);
  Candidate candidates[16];
  for (Candidate& c : candidates) {
    c.x = rnd() % 256;
    c.y = rnd() % 256;
    c.colour = static_cast<uint32_t>(rnd()) & 0x7F7F7F;
  }
  const int next = rnd();

  random_seed(77);
  part_d_spawn();
  EXPECT_EQ(rnd(), next) << "three rnd draws per attempt";
  // Replay: a candidate is kept when it touches neither the big bubble nor one kept before.
  std::vector<Candidate> kept;
  for (const Candidate& c : candidates) {
    auto touches = [&](int x, int y, int r) {
      return (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y) <= (r + 1) * (r + 1);
    };
    bool hit = touches(128, 128, 90);
    for (const Candidate& k : kept) hit = hit || touches(k.x, k.y, 1);
    if (!hit) kept.push_back(c);
  }
  ASSERT_GT(kept.size(), 1u);
  ASSERT_LT(kept.size(), 16u);
  ASSERT_EQ(part_d_bubble_list->count, static_cast<int>(kept.size()) + 1);
  for (size_t i = 0; i < kept.size(); i++) {
    const CIRCLE* b = static_cast<const CIRCLE*>(list_get(part_d_bubble_list, static_cast<int>(i) + 1));
    EXPECT_EQ(b->centre->x, kept[i].x) << i;
    EXPECT_EQ(b->centre->y, kept[i].y) << i;
    EXPECT_EQ(b->radius, 1) << i;
    EXPECT_EQ(b->colour, kept[i].colour) << i;
  }
}

TEST_F(PartD, FrameDrawsTheBubblesItHadThenSpawnsAndGrowsEveryOne) {
  state_switches.clear_colour = 0;
  CIRCLE* old = add(100, 100, 4);
  img_clear(state_objects.screen, 0);
  part_d_draw_bubble(old);
  IMG* expected = img_new();
  img_resize(expected, state_screen_width, state_screen_height);
  img_copy(state_objects.screen, expected);

  img_clear(state_objects.screen, 0);
  random_seed(9);
  part_d_bubbles();
  // Only the old bubble, at its old radius, is on the screen; the new ones are not drawn yet.
  for (int i = 0; i < state_screen_width * state_screen_height; i++)
    ASSERT_EQ(state_objects.screen->pixels[i], expected->pixels[i]) << i;
  ASSERT_GT(part_d_bubble_list->count, 1);
  for (int n = 0; n < part_d_bubble_list->count; n++) {
    const CIRCLE* b = static_cast<const CIRCLE*>(list_get(part_d_bubble_list, n));
    EXPECT_EQ(b->radius, b == old ? 5 : 2) << n;  // the spawned ones have grown once too
  }
  img_free(&expected);
}

TEST(PartDInit, FadeGreyThenBackgroundFromTwoRndDraws) {
  PartScreen fixture;
  for (unsigned seed : {1u, 2u, 3u, 4027u}) {
    random_seed(seed);
    const int grey = rnd();
    const int white = rnd();
    random_seed(seed);
    state_switches.blur_on = state_switches.glare_on = 1;
    state_switches.fade_on = 0;
    state_switches.rasters_on = 1;
    parts_start(parts_table[3]);
    EXPECT_EQ(state_switches.fade_step, static_cast<uint32_t>((grey & 0x1F) + 0x20) * 0x010101u) << seed;
    EXPECT_EQ(state_switches.white_on, white & 1) << seed;
    EXPECT_FALSE(state_switches.blur_on);
    EXPECT_FALSE(state_switches.glare_on);
    EXPECT_TRUE(state_switches.fade_on);
    EXPECT_FALSE(state_switches.rasters_on);
  }
}

TEST(PartDName, LettersHopOnTheHalfSineAndCycleThroughThePalette) {
  PartScreen fixture(0x300000);
  // A font whose glyphs Z, E, L, T and A are one pixel at the glyph origin.
  LIST* glyphs = list_new();
  for (int c = 0; c < 256; c++) {
    OBJ2D* glyph = nullptr;
    if (c == 'Z' || c == 'E' || c == 'L' || c == 'T' || c == 'A') {  // A is never drawn
      glyph = obj2d_new();
      SEG2D* dot = seg2d_new();
      dot->b->x = dot->b->y = 0;
      obj2d_add_segment(glyph, dot);
    }
    list_push(glyphs, glyph);
  }
  state_objects.wire_pen = lfont_new();
  state_objects.wire_pen->glyphs = glyphs;
  state_objects.wire_pen->target = state_objects.screen;
  state_objects.wire_pen->angle = 100;  // set back to upright by the part
  state_objects.fps = fps_new();
  for (int f : {0, 10, 1600}) {
    img_clear(state_objects.screen, 0);
    state_objects.fps->frames = f;
    part_d_draw_name();
    for (int k = 0; k < 4; k++) {
      const int y = 240 - (sine_table[(17 * f + 96 - 32 * k) & 511] >> 10);
      EXPECT_EQ(img_get_pixel(state_objects.screen, 176 + 16 * k, y), 0x300000u + (f + 192 - 64 * k) % 1536)
          << f << " " << k;
    }
    EXPECT_EQ(PartScreen::lit_pixels(), 4);
    for (int c : {'Z', 'E', 'L', 'T', 'A'})  // every glyph ends in the last letter's colour
      EXPECT_EQ(static_cast<const OBJ2D*>(list_get(glyphs, c))->colour, 0x300000u + f % 1536) << f << " " << c;
  }
  // At frame 0 the first letter is 96 steps ahead: raised by 18204 >> 10 = 17.
  state_objects.fps->frames = 0;
  img_clear(state_objects.screen, 0);
  part_d_draw_name();
  EXPECT_NE(img_get_pixel(state_objects.screen, 176, 223), 0u);
  EXPECT_NE(img_get_pixel(state_objects.screen, 224, 240), 0u);
}

}  // namespace
