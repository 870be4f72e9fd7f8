// Test fixture of the demo parts: a fresh 256 x 256 screen and a palette whose entry i
// is base + i, put in place of the shared ones for the life of the object.
#pragma once

#include <cstdint>

#include "core/sample.h"
#include "demo/demo.h"
#include "gfx/img.h"

class PartScreen {
 public:
  explicit PartScreen(int32_t palette_base = 0) : saved_screen_(screen), saved_palette_(hue_palette) {
    screen = img_new();
    img_resize(screen, screen_width, screen_height);
    hue_palette = sample_new();
    sample_resize(hue_palette, 1536);
    for (int i = 0; i < 1536; i++) sample_set(hue_palette, i, palette_base + i);
  }
  ~PartScreen() {
    img_free(&screen);
    sample_free(&hue_palette);
    screen = saved_screen_;
    hue_palette = saved_palette_;
  }
  PartScreen(const PartScreen&) = delete;
  PartScreen& operator=(const PartScreen&) = delete;

  static int lit_pixels() {
    int n = 0;
    for (int i = 0; i < screen->width * screen->height; i++) n += screen->pixels[i] != 0;
    return n;
  }

 private:
  IMG* saved_screen_;
  SAMPLE* saved_palette_;
};
