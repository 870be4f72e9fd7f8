// Test fixture of the demo parts: the demo's state reset, then a fresh 256 x 256 screen and a
// palette whose entry i is base + i; reset again at the end.
#pragma once

#include <cstdint>

#include "core/sample.h"
#include "demo/demo.h"
#include "gfx/img.h"

class PartScreen {
 public:
  explicit PartScreen(int32_t palette_base = 0) {
    demo_reset();
    demo_shared.screen = img_new();
    img_resize(demo_shared.screen, screen_width, screen_height);
    demo_shared.hue_palette = sample_new();
    sample_resize(demo_shared.hue_palette, 1536);
    for (int i = 0; i < 1536; i++) sample_set(demo_shared.hue_palette, i, palette_base + i);
  }
  ~PartScreen() { demo_reset(); }
  PartScreen(const PartScreen&) = delete;
  PartScreen& operator=(const PartScreen&) = delete;

  static int lit_pixels() {
    int n = 0;
    for (int i = 0; i < demo_shared.screen->width * demo_shared.screen->height; i++)
      n += demo_shared.screen->pixels[i] != 0;
    return n;
  }
};
