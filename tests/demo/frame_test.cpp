/*
 * Runs frame compositing, the fade-out and the key handler on the shared state, then checks the
 * pixels and switches they leave. The fixture puts images, a frame rate record and a keyboard
 * record into state_objects; a test then sets state_switches, draws into the screen and calls the
 * step it is about. The fade and the clear work in place, so their result is read back from the
 * screen image. One test creates a headless display instead and reads what it was handed through
 * windpy_buffer. Resetting before and after each test keeps switches and objects from carrying
 * over.
 */
#include "demo/frame.h"

#include <gtest/gtest.h>

#include "demo/demo.h"
#include "demo/state.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "hosts/headless/headless.h"
#include "platform/fps.h"
#include "platform/windpy.h"
#include "platform/winkbd.h"
#include "platform/winmain.h"

namespace {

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
    // The reset comes first because it nulls the object pointers that the next lines fill. It also
    // restores the switches the tests start from, such as fade_on = 1 with a step of 0x010101.
    demo_reset();
    state_objects.screen = image(state_screen_width, state_screen_height);
    state_objects.work_a = image(state_screen_width, state_screen_height);
    state_objects.work_b = image(state_screen_width, state_screen_height);
    state_objects.fps = fps_new();
    state_objects.fps->target = 50;
    state_objects.keyboard = winkbd_new();
  }
  void TearDown() override { demo_reset(); }
  void press(int key) {
    state_objects.keyboard->keys[0] = static_cast<unsigned char>(key);
    // A non-zero aux lets a test see that the handler clears it together with the key.
    state_objects.keyboard->aux = 7;
    frame_handle_key(state_objects.keyboard);
  }
};

TEST_F(FrameTest, FadeDimsTowardsBlackOrWhiteAndKeepsClearColour) {
  state_switches.clear_colour = 0x123456;
  img_set_pixel(state_objects.screen, 10, 20, 0x808080);
  frame_composite();
  // One fade step takes 0x80 to 0x7F in each channel, while the black corner stays at 0 instead of
  // wrapping round to 0xFF.
  EXPECT_EQ(img_get_pixel(state_objects.screen, 10, 20), 0x7F7F7Fu);
  EXPECT_EQ(img_get_pixel(state_objects.screen, 0, 0), 0u);
  state_switches.white_on = 1;
  frame_composite();
  // With white on, the same step is added: 0x7F goes back to 0x80 and the corner rises from 0 to
  // 1.
  EXPECT_EQ(img_get_pixel(state_objects.screen, 10, 20), 0x808080u);
  EXPECT_EQ(img_get_pixel(state_objects.screen, 0, 0), 0x010101u);
  EXPECT_EQ(state_switches.clear_colour, 0x123456u);
}

TEST_F(FrameTest, WithoutFadeTheScreenIsClearedWhiteOrBlack) {
  state_switches.fade_on = 0;
  state_switches.white_on = 1;
  img_set_pixel(state_objects.screen, 3, 3, 0x00FF00);
  frame_composite();
  // Unlike the fade, a plain clear stores the colour it used in clear_colour.
  EXPECT_EQ(state_switches.clear_colour, 0xFFFFFFu);
  for (int i = 0; i < state_screen_width * state_screen_height; i++)
    ASSERT_EQ(state_objects.screen->pixels[i], 0xFFFFFFu) << i;
  state_switches.white_on = 0;
  frame_composite();
  EXPECT_EQ(state_switches.clear_colour, 0u);
  for (int i = 0; i < state_screen_width * state_screen_height; i++)
    ASSERT_EQ(state_objects.screen->pixels[i], 0u) << i;
}

// What the display is handed: the screen through glare, then blur, each where it is on.
TEST_F(FrameTest, ShowsTheScreenThroughTheGlareAndBlurThatAreOn) {
  headless_start();
  winmain_register(nullptr);
  state_objects.display = windpy_new();
  ASSERT_NE(state_objects.display, nullptr);
  IMG* picture = image(state_screen_width, state_screen_height);
  // Narrow stepped columns give the filters edges to work on. The largest factor, 7, makes
  // 0x70E150, which still fits in 24 bits.
  for (int i = 0; i < 64; i++) img_fill_rect(picture, i * 4, i, 3, 40, 0x102030u * static_cast<uint32_t>(i & 7));
  IMG* glared = image(state_screen_width, state_screen_height);
  IMG* expected = image(state_screen_width, state_screen_height);
  state_switches.fade_on = 0;
  for (int glare : {0, 1})
    for (int blur : {0, 1}) {
      img_copy(picture, expected);
      if (glare) {
        imgfx_glare(expected, glared, 3);
        img_copy(glared, expected);
      }
      // Blur reads one image and writes another, so its source is the glared copy when glare ran
      // and the untouched picture otherwise.
      if (blur) imgfx_blur(glare ? glared : picture, expected);
      // With the fade off, the composite leaves the screen cleared, so the picture has to be put
      // back for each combination.
      img_copy(picture, state_objects.screen);
      state_switches.glare_on = static_cast<unsigned char>(glare);
      state_switches.blur_on = static_cast<unsigned char>(blur);
      frame_composite();
      const unsigned char* shown = windpy_buffer();
      for (int y = 0; y < state_screen_height; y++)
        for (int x = 0; x < state_screen_width; x++) {
          // The display buffer holds three bytes per pixel, low colour byte first, and its rows
          // run bottom up: screen row 0 is the last row in it.
          const unsigned char* p = shown + (state_screen_height - 1 - y) * state_screen_width * 3 + x * 3;
          ASSERT_EQ(p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16, expected->pixels[x + y * state_screen_width])
              << "glare " << glare << " blur " << blur << " at " << x << "," << y;
        }
    }
  img_free(&picture);
  img_free(&glared);
  img_free(&expected);
}

TEST_F(FrameTest, KeysToggleTheirSwitch) {
  struct Case {
    char key;
    unsigned char* flag;
  } cases[] = {{'1', &state_switches.scroller_on}, {'4', &state_switches.rasters_on}, {'8', &state_switches.fps_shown},
               {'B', &state_switches.blur_on},     {'G', &state_switches.glare_on},   {'F', &state_switches.fade_on},
               {'W', &state_switches.white_on},    {'O', &state_switches.muted}};
  for (const Case& c : cases) {
    const unsigned char was = *c.flag;
    press(c.key);
    EXPECT_EQ(*c.flag, was ^ 1) << c.key;
    EXPECT_EQ(state_objects.keyboard->keys[0], 0) << c.key;
    EXPECT_EQ(state_objects.keyboard->aux, 0) << c.key;
    // The second press puts the switch back, so the next case starts from the initial state.
    press(c.key);
    EXPECT_EQ(*c.flag, was) << c.key;
  }
  EXPECT_EQ(state_switches.control, 0);
}

TEST_F(FrameTest, FrameRateKeysAndSkip) {
  press('5');
  EXPECT_EQ(state_objects.fps->target, 25);
  press('6');
  EXPECT_EQ(state_objects.fps->target, 50);
  press(' ');
  // Skip sets control to 2, a different bit from the 1 that ESC sets.
  EXPECT_EQ(state_switches.control, 2);
}

TEST_F(FrameTest, OtherKeysChangeNothing) {
  // Zero is among them because the handler itself leaves 0 in keys[0] once it has taken a key.
  for (int key : {int('Q'), int('A'), int('2'), int('0'), 13, 0}) {
    press(key);
    EXPECT_EQ(state_switches.control, 0);
    EXPECT_EQ(state_switches.scroller_on, 1);
    EXPECT_EQ(state_switches.rasters_on, 1);
    EXPECT_EQ(state_switches.fps_shown, 0);
    EXPECT_EQ(state_switches.blur_on | state_switches.glare_on | state_switches.white_on | state_switches.paused |
                  state_switches.muted,
              0);
    EXPECT_EQ(state_switches.fade_on, 1);
    EXPECT_EQ(state_objects.fps->target, 50);
  }
}

TEST_F(FrameTest, EscapeFadesOutAndRequestsTheEnd) {
  // Starting from white, a black pixel after the key press shows that the fade ran to its end
  // before the handler returned.
  img_clear(state_objects.screen, 0xFFFFFF);
  press(27);
  EXPECT_EQ(state_switches.control & 1, 1);
  EXPECT_EQ(state_objects.screen->pixels[0], 0u);
}

TEST_F(FrameTest, FadeOutDarkensToBlack) {
  // White is the farthest start from black, so this needs the full length of the fade.
  img_clear(state_objects.screen, 0xFFFFFF);
  frame_fade_out();
  for (int i = 0; i < state_screen_width * state_screen_height; i++)
    ASSERT_EQ(state_objects.screen->pixels[i], 0u) << i;
}

}  // namespace
