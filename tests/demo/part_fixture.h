// Test fixture of the demo parts: the demo's state reset, then a fresh 256 x 256 screen and a
// palette whose entry i is base + i; reset again at the end.
#pragma once

#include <cstdint>

#include "core/sample.h"
#include "demo/demo.h"
#include "demo/state.h"
#include "gfx/img.h"

class PartScreen {
 public:
  explicit PartScreen(int32_t palette_base = 0) {
    demo_reset();
    state_objects.screen = img_new();
    img_resize(state_objects.screen, state_screen_width, state_screen_height);
    state_objects.hue_palette = sample_new();
    sample_resize(state_objects.hue_palette, 1536);
    for (int i = 0; i < 1536; i++) sample_set(state_objects.hue_palette, i, palette_base + i);
  }
  ~PartScreen() { demo_reset(); }
  PartScreen(const PartScreen&) = delete;
  PartScreen& operator=(const PartScreen&) = delete;

  static int lit_pixels() {
    int n = 0;
    for (int i = 0; i < state_objects.screen->width * state_objects.screen->height; i++)
      n += state_objects.screen->pixels[i] != 0;
    return n;
  }
};
