#include "hosts/sdl/sdl_scale.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One row of the picture, each pixel `factor` times; a factor known when compiling is unrolled.
template <int factor>
void widen(const uint32_t* pixels, int width, uint32_t* out) {
  for (int x = 0; x < width; ++x, out += factor)
    for (int i = 0; i < factor; ++i) out[i] = pixels[x];
}

void widen(const uint32_t* pixels, int width, int factor, uint32_t* out) {
  switch (factor) {
    case 1: std::memcpy(out, pixels, static_cast<size_t>(width) * sizeof(uint32_t)); return;
    case 2: widen<2>(pixels, width, out); return;
    case 3: widen<3>(pixels, width, out); return;
    case 4: widen<4>(pixels, width, out); return;
    default:
      for (int x = 0; x < width; ++x) out = std::fill_n(out, factor, pixels[x]);
  }
}

// Every row: the first enlarged row pixel by pixel, the others copies of it.
void enlarge_all(const uint32_t* pixels, int width, int height, int factor, unsigned char* out, size_t pitch) {
  const size_t row_bytes = static_cast<size_t>(width) * factor * sizeof(uint32_t);
  for (int y = 0; y < height; ++y, pixels += width) {
    widen(pixels, width, factor, reinterpret_cast<uint32_t*>(out));
    const unsigned char* first = out;
    out += pitch;
    for (int i = 1; i < factor; ++i, out += pitch) std::memcpy(out, first, row_bytes);
  }
}

#ifdef __SSE2__
// Pixels compared at a time: at factor 4 their enlarged rows are one cache line each.
constexpr int chunk = 4;

bool unchanged(const uint32_t* a, const uint32_t* b) {
  const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i then = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(now, then)) == 0xFFFF;
}

// What changed since `shown`, written around the caches, 16 bytes (a quarter of a block's row
// at factor 4) at a time; `out` and `pitch` are multiples of 16 and the factor of 4. Factor 4
// (a 1920 x 1080 screen) is unrolled.
template <int fixed_quarters>
void enlarge_changes(const uint32_t* pixels, uint32_t* shown, int width, int height, int factor, unsigned char* out,
                     size_t pitch) {
  const int quarters = fixed_quarters ? fixed_quarters : factor / 4;
  for (int y = 0; y < height; ++y, pixels += width, shown += width, out += pitch * factor) {
    for (int x = 0; x < width; x += chunk) {
      const int n = std::min(chunk, width - x);
      if (n == chunk ? unchanged(pixels + x, shown + x) : std::equal(pixels + x, pixels + x + n, shown + x)) continue;
      __m128i four[chunk];
      for (int k = 0; k < n; ++k) four[k] = _mm_set1_epi32(static_cast<int>(pixels[x + k]));
      for (int r = 0; r < factor; ++r) {
        auto* to = reinterpret_cast<__m128i*>(out + r * pitch) + static_cast<ptrdiff_t>(x) * quarters;
        if (n == chunk) {
          for (int k = 0; k < chunk; ++k)
            for (int q = 0; q < quarters; ++q) _mm_stream_si128(to++, four[k]);
        } else {
          for (int k = 0; k < n; ++k)
            for (int q = 0; q < quarters; ++q) _mm_stream_si128(to++, four[k]);
        }
      }
      std::copy(pixels + x, pixels + x + n, shown + x);
    }
  }
  _mm_sfence();  // the stores are out before the display is told to read them
}
#endif

}  // namespace

void sdl_scale(const uint32_t* pixels, uint32_t* shown, int width, int height, int factor, uint32_t* out,
               size_t pitch) {
  auto* to = reinterpret_cast<unsigned char*>(out);
#ifdef __SSE2__
  if (shown && factor % 4 == 0 && reinterpret_cast<uintptr_t>(out) % 16 == 0 && pitch % 16 == 0) {
    if (factor == 4)
      enlarge_changes<1>(pixels, shown, width, height, factor, to, pitch);
    else
      enlarge_changes<0>(pixels, shown, width, height, factor, to, pitch);
    return;
  }
#endif
  enlarge_all(pixels, width, height, factor, to, pitch);
  if (shown) std::copy(pixels, pixels + static_cast<size_t>(width) * height, shown);
}
