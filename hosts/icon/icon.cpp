#include "hosts/icon/icon.h"

#include <algorithm>

#include "assets/embedded.h"
#include "gfx/img.h"
#include "gfx/pnm.h"

namespace {

// How much of source pixel s (of n, each `to` units wide) falls into target pixel t (of
// `to`, each n units wide): the overlap of [s * to, (s + 1) * to) and [t * n, (t + 1) * n).
int overlap(int s, int t, int n, int to) {
  const int low = std::max(s * to, t * n), high = std::min((s + 1) * to, (t + 1) * n);
  return std::max(0, high - low);
}

// The icon at size x size: the logo scaled by area averaging to 7/8 of the width, centred.
std::vector<uint32_t> render(const IMG* logo, int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0);
  const int w = size * 7 / 8, h = w * logo->height / logo->width;
  const int left = (size - w) / 2, top = (size - h) / 2;
  for (int ty = 0; ty < h; ++ty) {
    for (int tx = 0; tx < w; ++tx) {
      uint64_t sum[3] = {0, 0, 0};
      for (int sy = ty * logo->height / h; sy < logo->height && sy * h < (ty + 1) * logo->height; ++sy) {
        const int wy = overlap(sy, ty, logo->height, h);
        for (int sx = tx * logo->width / w; sx < logo->width && sx * w < (tx + 1) * logo->width; ++sx) {
          const uint64_t weight = static_cast<uint64_t>(wy) * overlap(sx, tx, logo->width, w);
          const uint32_t p = logo->pixels[sx + sy * logo->width];
          for (int c = 0; c < 3; ++c) sum[c] += weight * ((p >> (16 - 8 * c)) & 0xFF);
        }
      }
      const uint64_t area = static_cast<uint64_t>(logo->width) * logo->height;
      uint32_t p = 0;
      for (int c = 0; c < 3; ++c) p |= static_cast<uint32_t>((sum[c] + area / 2) / area) << (16 - 8 * c);
      pixels[(left + tx) + (top + ty) * size] = p;
    }
  }
  return pixels;
}

}  // namespace

std::vector<uint32_t> icon_render(int size) {
  IMG* logo = img_from_pnm(asset_logo_picture_ppm, asset_logo_picture_ppm_size);
  if (!logo) return {};
  std::vector<uint32_t> pixels = render(logo, size);
  img_free(&logo);
  return pixels;
}
