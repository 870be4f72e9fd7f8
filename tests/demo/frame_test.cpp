#include "demo/frame.h"

#include <gtest/gtest.h>

#include "demo/demo.h"
#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "platform/fps.h"
#include "platform/winkbd.h"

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
    screen = image(screen_width, screen_height);
    work_a = image(screen_width, screen_height);
    work_b = image(screen_width, screen_height);
    display = nullptr;
    fps = fps_new();
    fps->target = 50;
    keyboard = winkbd_new();
    control = 0;
    scroller_on = 1;
    rasters_on = 1;
    fps_shown = 0;
    blur_on = 0;
    glare_on = 0;
    fade_on = 1;
    white_on = 0;
    fade_step = 0x010101;
    clear_colour = 0;
    paused = 0;
    muted = 0;
  }
  void TearDown() override {
    img_free(&screen);
    img_free(&work_a);
    img_free(&work_b);
    fps_free(&fps);
  }
  void press(int key) {
    keyboard->keys[0] = static_cast<unsigned char>(key);
    keyboard->aux = 7;
    demo_handle_key(keyboard);
  }
};

TEST_F(FrameTest, FadeDimsTowardsBlackOrWhiteAndKeepsClearColour) {
  clear_colour = 0x123456;
  img_set_pixel(screen, 10, 20, 0x808080);
  demo_composite();
  EXPECT_EQ(img_get_pixel(screen, 10, 20), 0x7F7F7Fu);
  EXPECT_EQ(img_get_pixel(screen, 0, 0), 0u);
  white_on = 1;
  demo_composite();
  EXPECT_EQ(img_get_pixel(screen, 10, 20), 0x808080u);
  EXPECT_EQ(img_get_pixel(screen, 0, 0), 0x010101u);
  EXPECT_EQ(clear_colour, 0x123456u);
}

TEST_F(FrameTest, WithoutFadeTheScreenIsClearedWhiteOrBlack) {
  fade_on = 0;
  white_on = 1;
  img_set_pixel(screen, 3, 3, 0x00FF00);
  demo_composite();
  EXPECT_EQ(clear_colour, 0xFFFFFFu);
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(screen->pixels[i], 0xFFFFFFu) << i;
  white_on = 0;
  demo_composite();
  EXPECT_EQ(clear_colour, 0u);
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(screen->pixels[i], 0u) << i;
}

TEST_F(FrameTest, GlareFeedsBlurAndTheScreenKeepsItsPicture) {
  for (int i = 0; i < 64; i++) img_fill_rect(screen, i * 4, i, 3, 40, 0x102030u * static_cast<uint32_t>(i & 7));
  IMG* glared = image(screen_width, screen_height);
  IMG* blurred = image(screen_width, screen_height);
  imgfx_glare(screen, glared, 3);
  imgfx_blur(glared, blurred);
  IMG* before = image(screen_width, screen_height);
  img_copy(screen, before);
  fade_on = 0;
  glare_on = 1;
  blur_on = 1;
  demo_composite();
  for (int i = 0; i < screen_width * screen_height; i++) {
    ASSERT_EQ(work_a->pixels[i], glared->pixels[i]) << i;
    ASSERT_EQ(work_b->pixels[i], blurred->pixels[i]) << i;
  }
  // Glare alone: the blur stage passes the glared picture through.
  img_copy(before, screen);
  blur_on = 0;
  demo_composite();
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(work_b->pixels[i], glared->pixels[i]) << i;
  img_free(&glared);
  img_free(&blurred);
  img_free(&before);
}

TEST_F(FrameTest, KeysToggleTheirSwitch) {
  struct Case {
    char key;
    unsigned char* flag;
  } cases[] = {{'1', &scroller_on}, {'4', &rasters_on}, {'8', &fps_shown}, {'B', &blur_on},
               {'G', &glare_on},    {'F', &fade_on},    {'W', &white_on},  {'O', &muted}};
  for (const Case& c : cases) {
    const unsigned char was = *c.flag;
    press(c.key);
    EXPECT_EQ(*c.flag, was ^ 1) << c.key;
    EXPECT_EQ(keyboard->keys[0], 0) << c.key;
    EXPECT_EQ(keyboard->aux, 0) << c.key;
    press(c.key);
    EXPECT_EQ(*c.flag, was) << c.key;
  }
  EXPECT_EQ(control, 0);
}

TEST_F(FrameTest, FrameRateKeysAndSkip) {
  press('5');
  EXPECT_EQ(fps->target, 25);
  press('6');
  EXPECT_EQ(fps->target, 50);
  press(' ');
  EXPECT_EQ(control, 2);
}

TEST_F(FrameTest, OtherKeysChangeNothing) {
  for (int key : {int('Q'), int('A'), int('2'), int('0'), 13, 0}) {
    press(key);
    EXPECT_EQ(control, 0);
    EXPECT_EQ(scroller_on, 1);
    EXPECT_EQ(rasters_on, 1);
    EXPECT_EQ(fps_shown, 0);
    EXPECT_EQ(blur_on | glare_on | white_on | paused | muted, 0);
    EXPECT_EQ(fade_on, 1);
    EXPECT_EQ(fps->target, 50);
  }
}

TEST_F(FrameTest, EscapeFadesOutAndRequestsTheEnd) {
  img_clear(screen, 0xFFFFFF);
  press(27);
  EXPECT_EQ(control & 1, 1);
  EXPECT_EQ(screen->pixels[0], 0u);
}

TEST_F(FrameTest, FadeOutDarkensToBlack) {
  img_clear(screen, 0xFFFFFF);
  demo_fade_out();
  for (int i = 0; i < screen_width * screen_height; i++) ASSERT_EQ(screen->pixels[i], 0u) << i;
}

}  // namespace
