/*
 * Exercises frame compositing, key handling and the closing fade through the globals demo_shared
 * and demo_switches, comparing single pixels, whole images and flags. SetUp resets both globals
 * and then hangs fresh images, a 50 fps timer and a keyboard on them, so a test may rely on the
 * reset switches, such as fade_on being 1. demo_composite first fades or clears the screen, then
 * leaves the glare result in work_a and the blur result in work_b. Keys travel through press,
 * which fills the keyboard record and hands it to demo_handle_key at once.
 */
#include "demo/frame.h"

#include <gtest/gtest.h>

#include "demo/demo.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "platform/fps.h"
#include "platform/winkbd.h"

namespace {

// The caller owns the image; tests that keep one locally return it with img_free, which takes the
// address of the pointer.
IMG* image(int w, int h) {
  IMG* img = img_new();
  img_resize(img, w, h);
  return img;
}

// Compositing and keys on the shared state, without a window: the display stays null,
// so showing only reports.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_reset();
    demo_shared.screen = image(screen_width, screen_height);
    demo_shared.work_a = image(screen_width, screen_height);
    demo_shared.work_b = image(screen_width, screen_height);
    demo_shared.fps = fps_new();
    demo_shared.fps->target = 50;
    demo_shared.keyboard = winkbd_new();
  }
  void TearDown() override { demo_reset(); }
  void press(int key) {
    demo_shared.keyboard->keys[0] = static_cast<unsigned char>(key);
    // A non-zero marker: KeysToggleTheirSwitch expects the handler to set aux back to 0, which a
    // fresh record could not show.
    demo_shared.keyboard->aux = 7;
    demo_handle_key(demo_shared.keyboard);
  }
};

TEST_F(FrameTest, FadeDimsTowardsBlackOrWhiteAndKeepsClearColour) {
  demo_switches.clear_colour = 0x123456;
  img_set_pixel(demo_shared.screen, 10, 20, 0x808080);
  // After a reset the fade moves each channel by 1: 0x80 becomes 0x7F, while the black pixel at
  // (0, 0) stops at 0 instead of wrapping to 0xFF. With white_on the same step is added, so 0x7F
  // returns to 0x80 and 0 becomes 1.
  demo_composite();
  EXPECT_EQ(img_get_pixel(demo_shared.screen, 10, 20), 0x7F7F7Fu);
  EXPECT_EQ(img_get_pixel(demo_shared.screen, 0, 0), 0u);
  demo_switches.white_on = 1;
  demo_composite();
  EXPECT_EQ(img_get_pixel(demo_shared.screen, 10, 20), 0x808080u);
  EXPECT_EQ(img_get_pixel(demo_shared.screen, 0, 0), 0x010101u);
  EXPECT_EQ(demo_switches.clear_colour, 0x123456u);
}

TEST_F(FrameTest, WithoutFadeTheScreenIsClearedWhiteOrBlack) {
  demo_switches.fade_on = 0;
  demo_switches.white_on = 1;
  img_set_pixel(demo_shared.screen, 3, 3, 0x00FF00);
  demo_composite();
  EXPECT_EQ(demo_switches.clear_colour, 0xFFFFFFu);
  // ASSERT stops at the first wrong pixel and prints its index, where EXPECT would report each
  // one.
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(demo_shared.screen->pixels[i], 0xFFFFFFu) << i;
  demo_switches.white_on = 0;
  demo_composite();
  EXPECT_EQ(demo_switches.clear_colour, 0u);
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(demo_shared.screen->pixels[i], 0u) << i;
}

TEST_F(FrameTest, GlareFeedsBlurAndTheScreenKeepsItsPicture) {
  for (int i = 0; i < 64; i++)
    img_fill_rect(demo_shared.screen, i * 4, i, 3, 40, 0x102030u * static_cast<uint32_t>(i & 7));
  IMG* glared = image(screen_width, screen_height);
  IMG* blurred = image(screen_width, screen_height);
  // The expected pictures must be made before demo_composite runs, because with fade_on at 0 it
  // clears the screen they are computed from.
  imgfx_glare(demo_shared.screen, glared, 3);
  imgfx_blur(glared, blurred);
  // Keeps the stripes for the second composite, which has to start from the same picture as the
  // first.
  IMG* before = image(screen_width, screen_height);
  img_copy(demo_shared.screen, before);
  demo_switches.fade_on = 0;
  demo_switches.glare_on = 1;
  demo_switches.blur_on = 1;
  demo_composite();
  for (int i = 0; i < screen_width * screen_height; i++) {
    ASSERT_EQ(demo_shared.work_a->pixels[i], glared->pixels[i]) << i;
    ASSERT_EQ(demo_shared.work_b->pixels[i], blurred->pixels[i]) << i;
  }
  // Glare alone: the blur stage passes the glared picture through.
  img_copy(before, demo_shared.screen);
  demo_switches.blur_on = 0;
  demo_composite();
  for (int i = 0; i < screen_width * screen_height; i++)
    ASSERT_EQ(demo_shared.work_b->pixels[i], glared->pixels[i]) << i;
  img_free(&glared);
  img_free(&blurred);
  img_free(&before);
}

TEST_F(FrameTest, KeysToggleTheirSwitch) {
  struct Case {
    char key;
    unsigned char* flag;
  } cases[] = {{'1', &demo_switches.scroller_on}, {'4', &demo_switches.rasters_on}, {'8', &demo_switches.fps_shown},
               {'B', &demo_switches.blur_on},     {'G', &demo_switches.glare_on},   {'F', &demo_switches.fade_on},
               {'W', &demo_switches.white_on},    {'O', &demo_switches.muted}};
  for (const Case& c : cases) {
    const unsigned char was = *c.flag;
    press(c.key);
    // The switches hold 0 or 1, so XOR with 1 gives the opposite state whatever the default was;
    // the second press must restore it.
    EXPECT_EQ(*c.flag, was ^ 1) << c.key;
    EXPECT_EQ(demo_shared.keyboard->keys[0], 0) << c.key;
    EXPECT_EQ(demo_shared.keyboard->aux, 0) << c.key;
    press(c.key);
    EXPECT_EQ(*c.flag, was) << c.key;
  }
  EXPECT_EQ(demo_switches.control, 0);
}

TEST_F(FrameTest, FrameRateKeysAndSkip) {
  press('5');
  EXPECT_EQ(demo_shared.fps->target, 25);
  press('6');
  EXPECT_EQ(demo_shared.fps->target, 50);
  press(' ');
  EXPECT_EQ(demo_switches.control, 2);
}

TEST_F(FrameTest, OtherKeysChangeNothing) {
  for (int key : {int('Q'), int('A'), int('2'), int('0'), 13, 0}) {
    press(key);
    EXPECT_EQ(demo_switches.control, 0);
    EXPECT_EQ(demo_switches.scroller_on, 1);
    EXPECT_EQ(demo_switches.rasters_on, 1);
    EXPECT_EQ(demo_switches.fps_shown, 0);
    // The OR is 0 only if all of these switches are 0, so one comparison covers the five that
    // start switched off.
    EXPECT_EQ(demo_switches.blur_on | demo_switches.glare_on | demo_switches.white_on | demo_switches.paused |
                  demo_switches.muted,
              0);
    EXPECT_EQ(demo_switches.fade_on, 1);
    EXPECT_EQ(demo_shared.fps->target, 50);
  }
}

TEST_F(FrameTest, EscapeFadesOutAndRequestsTheEnd) {
  img_clear(demo_shared.screen, 0xFFFFFF);
  press(27);
  // Only bit 0 is tested, the bit that asks for the end; the space key sets control to 2 instead.
  EXPECT_EQ(demo_switches.control & 1, 1);
  // The screen was white before the key, so black here means the handler ran the whole fade before
  // returning.
  EXPECT_EQ(demo_shared.screen->pixels[0], 0u);
}

TEST_F(FrameTest, FadeOutDarkensToBlack) {
  img_clear(demo_shared.screen, 0xFFFFFF);
  demo_fade_out();
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(demo_shared.screen->pixels[i], 0u) << i;
}

}  // namespace
