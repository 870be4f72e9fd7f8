// Feeds arbitrary bytes to the PNM reader.
#include <cstddef>
#include <cstdint>

#include "gfx/img.h"
#include "gfx/pnm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IMG* img = img_from_pnm(data, size);
  if (img) {
    // Every pixel of the picture must be readable.
    uint32_t sum = 0;
    for (int64_t i = 0; i < static_cast<int64_t>(img->width) * img->height; ++i) sum += img->pixels[i];
    (void)sum;
    img_free(&img);
  }
  return 0;
}
