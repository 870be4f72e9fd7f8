// Test fixture of the gfx modules: a zero-filled image of the given size, freed by the
// test with img_free.
#pragma once

#include "gfx/img.h"

inline IMG* make_image(int width, int height) {
  IMG* img = img_new();
  img_resize(img, width, height);
  return img;
}
