#include "gfx/imgfx.h"

#include <cstdio>
#include <cstring>

#include "gfx/rgb888.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define IMGFX_AVX2 1
#endif

const INFO imgfx_info = {{"IMGFX   ", "20140814", info_author, "C       ", "CODE    "}};
const unsigned char imgfx_debug = 0;

void imgfx_error() {
  if (imgfx_debug) std::fputs("IMGFX error\n", stdout);
}

namespace {

inline int clamp_shift(int shift) { return shift < 0 ? 0 : (shift > 15 ? 15 : shift); }

// Channel arithmetic on two lanes: red and blue together (0x00FF00FF), green alone
// (0x0000FF00), each channel with room above it for the carry of a sum.

// Sets a lane's channels to 0xFF where the sum carried past 8 bits (carry bits are
// the two above each channel), then drops the carries.
inline uint32_t saturate_rb(uint32_t rb) {
  const uint32_t carry = (rb >> 8) & 0x00030003;
  const uint32_t over = (carry | (carry >> 1)) & 0x00010001;
  return (rb | ((over << 8) - over)) & 0x00FF00FF;
}
inline uint32_t saturate_g(uint32_t g) {
  const uint32_t carry = (g >> 16) & 3;
  const uint32_t over = (carry | (carry >> 1)) & 1;
  return (g | (((over << 8) - over) << 8)) & 0x0000FF00;
}

// Glare of one pixel from its left, centre and right neighbours.
inline uint32_t glare_pixel(uint32_t l, uint32_t c, uint32_t r, int s) {
  const uint32_t m = 0xFFu >> s;
  const uint32_t m_rb = (m << 16) | m, m_g = m << 8;
  const uint32_t rb = (c & 0x00FF00FF) + ((l >> s) & m_rb) + ((r >> s) & m_rb);
  const uint32_t g = (c & 0x0000FF00) + ((l >> s) & m_g) + ((r >> s) & m_g);
  return saturate_rb(rb) | saturate_g(g);
}

// Blur of one pixel: weights 1 1 4 1 1, sum 8 (at most 2040 per channel: 11 bits).
inline uint32_t blur_pixel(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
  const uint32_t rb =
      (a & 0x00FF00FF) + (b & 0x00FF00FF) + ((c & 0x00FF00FF) << 2) + (d & 0x00FF00FF) + (e & 0x00FF00FF);
  const uint32_t g =
      (a & 0x0000FF00) + (b & 0x0000FF00) + ((c & 0x0000FF00) << 2) + (d & 0x0000FF00) + (e & 0x0000FF00);
  return ((rb >> 3) & 0x00FF00FF) | ((g >> 3) & 0x0000FF00);
}

// The fast passes need two distinct, non-overlapping pixel blocks of one size.
bool fast_pair(const IMG* src, const IMG* dst) {
  if (!src->pixels || !dst->pixels || src->width != dst->width || src->height != dst->height) return false;
  const int64_t n = int64_t{src->width} * src->height;
  const uint32_t* a = src->pixels;
  const uint32_t* b = dst->pixels;
  return a + n <= b || b + n <= a;
}

// Row kernels for the interior of glare and blur. Each works on bytes (one channel
// per byte), takes pixels from x while the block and its neighbours stay inside
// [0, end), and returns the first pixel it did not do.
//
// Glare: a channel shifted right and masked is the channel's own shift, and two
// saturating byte adds equal one clamp of the whole sum.
//
// Blur, on bytes through the machine's rounding-up average avg(x, y) = (x + y + 1) >> 1:
// with r1 = avg(a, b), r2 = avg(d, e), r3 = avg(r1, r2), r4 = avg(r3, c), the four
// round-ups add o1 + o2 + 2 o3 + 4 o4 to 8 r4 - (a + b + d + e + 4c), where o1..o4 are
// the low bits of a ^ b, d ^ e, r1 ^ r2, r3 ^ c. That excess lies in 0..8, so
//   (a + b + d + e + 4c) >> 3 = r4 - (o1 | o2 | o3 | o4).

#if defined(__SSE2__)
int glare_row_sse2(const uint32_t* in, uint32_t* out, int x, int end, int s) {
  const __m128i count = _mm_cvtsi32_si128(s);
  const __m128i mask = _mm_set1_epi8(static_cast<char>(0xFFu >> s));
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 5 <= end; x += 4) {
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x - 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 1));
    const __m128i side =
        _mm_adds_epu8(_mm_and_si128(_mm_srl_epi32(l, count), mask), _mm_and_si128(_mm_srl_epi32(r, count), mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(_mm_adds_epu8(c, side), rgb));
  }
  return x;
}

int blur_row_sse2(const uint32_t* in, uint32_t* out, int x, int end) {
  const __m128i one = _mm_set1_epi8(1);
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 6 <= end; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x - 2));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x - 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 1));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 2));
    const __m128i r1 = _mm_avg_epu8(a, b), r2 = _mm_avg_epu8(d, e);
    const __m128i r3 = _mm_avg_epu8(r1, r2), r4 = _mm_avg_epu8(r3, c);
    const __m128i odd = _mm_or_si128(_mm_or_si128(_mm_xor_si128(a, b), _mm_xor_si128(d, e)),
                                     _mm_or_si128(_mm_xor_si128(r1, r2), _mm_xor_si128(r3, c)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_and_si128(_mm_sub_epi8(r4, _mm_and_si128(odd, one)), rgb));
  }
  return x;
}
#endif

#if defined(IMGFX_AVX2)
__attribute__((target("avx2"))) int glare_row_avx2(const uint32_t* in, uint32_t* out, int x, int end, int s) {
  const __m128i count = _mm_cvtsi32_si128(s);
  const __m256i mask = _mm256_set1_epi8(static_cast<char>(0xFFu >> s));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  for (; x + 11 <= end; x += 8) {
    // Pixels x - 1 .. x + 6 and x + 3 .. x + 10, shifted as in the blur below.
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x - 1));
    const __m256i l4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x + 3));
    const __m256i c = _mm256_alignr_epi8(l4, l, 4);
    const __m256i r = _mm256_alignr_epi8(l4, l, 8);
    const __m256i side = _mm256_adds_epu8(_mm256_and_si256(_mm256_srl_epi32(l, count), mask),
                                          _mm256_and_si256(_mm256_srl_epi32(r, count), mask));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_and_si256(_mm256_adds_epu8(c, side), rgb));
  }
  return x;
}

__attribute__((target("avx2"))) int blur_row_avx2(const uint32_t* in, uint32_t* out, int x, int end) {
  const __m256i one = _mm256_set1_epi8(1);
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  for (; x + 10 <= end; x += 8) {
    // Pixels x - 2 .. x + 5 and x + 2 .. x + 9: each 128-bit half of the pair holds
    // eight consecutive pixels, from which the byte shifts take the middle offsets.
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x - 2));
    const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x + 2));
    const __m256i b = _mm256_alignr_epi8(e, a, 4);
    const __m256i c = _mm256_alignr_epi8(e, a, 8);
    const __m256i d = _mm256_alignr_epi8(e, a, 12);
    const __m256i r1 = _mm256_avg_epu8(a, b), r2 = _mm256_avg_epu8(d, e);
    const __m256i r3 = _mm256_avg_epu8(r1, r2), r4 = _mm256_avg_epu8(r3, c);
    const __m256i odd = _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(a, b), _mm256_xor_si256(d, e)),
                                        _mm256_or_si256(_mm256_xor_si256(r1, r2), _mm256_xor_si256(r3, c)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_and_si256(_mm256_sub_epi8(r4, _mm256_and_si256(odd, one)), rgb));
  }
  return x;
}

bool have_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

}  // namespace

void imgfx_glare_reference(const IMG* src, IMG* dst, int shift) {
  if (!src || !dst) {
    imgfx_error();
    return;
  }
  const int s = clamp_shift(shift);
  for (int y = src->height - 1; y >= 0; y--)
    for (int x = src->width - 1; x >= 0; x--) {
      const uint32_t l = img_get_pixel(src, x - 1, y);
      const uint32_t r = img_get_pixel(src, x + 1, y);
      const uint32_t c = img_get_pixel(src, x, y);
      uint32_t out = 0;
      for (int ch = 16; ch >= 0; ch -= 8) {
        uint32_t v = ((c >> ch) & 0xFF) + (((l >> ch) & 0xFF) >> s) + (((r >> ch) & 0xFF) >> s);
        if (v > 255) v = 255;
        out |= v << ch;
      }
      img_set_pixel(dst, x, y, out);
    }
}

void imgfx_blur_reference(const IMG* src, IMG* dst) {
  if (!src || !dst) {
    imgfx_error();
    return;
  }
  for (int y = src->height - 1; y >= 0; y--)
    for (int x = src->width - 1; x >= 0; x--) {
      const uint32_t p[5] = {img_get_pixel(src, x - 2, y), img_get_pixel(src, x - 1, y), img_get_pixel(src, x + 1, y),
                             img_get_pixel(src, x + 2, y), img_get_pixel(src, x, y)};
      uint32_t out = 0;
      for (int ch = 16; ch >= 0; ch -= 8) {
        uint32_t v = 4 * ((p[4] >> ch) & 0xFF);
        for (int k = 0; k < 4; k++) v += (p[k] >> ch) & 0xFF;
        out |= (v >> 3) << ch;
      }
      img_set_pixel(dst, x, y, out);
    }
}

void imgfx_glare(const IMG* src, IMG* dst, int shift) {
  if (!src || !dst) {
    imgfx_error();
    return;
  }
  if (img_hidden(dst)) return;
  if (!fast_pair(src, dst)) {
    imgfx_glare_reference(src, dst, shift);
    return;
  }
  const int s = clamp_shift(shift);
  const int w = src->width;
  for (int y = 0; y < src->height; y++) {
    const uint32_t* __restrict in = src->pixels + int64_t{y} * w;
    uint32_t* __restrict out = dst->pixels + int64_t{y} * w;
    if (w == 1) {
      out[0] = glare_pixel(0, in[0], 0, s);
      continue;
    }
    out[0] = glare_pixel(0, in[0], in[1], s);
    // Interior pixels x with x + 1 < w.
    int x = 1;
#if defined(IMGFX_AVX2)
    if (have_avx2()) x = glare_row_avx2(in, out, x, w, s);
#endif
#if defined(__SSE2__)
    x = glare_row_sse2(in, out, x, w, s);
#endif
    for (; x < w - 1; x++) out[x] = glare_pixel(in[x - 1], in[x], in[x + 1], s);
    out[w - 1] = glare_pixel(in[w - 2], in[w - 1], 0, s);
  }
}

void imgfx_blur(const IMG* src, IMG* dst) {
  if (!src || !dst) {
    imgfx_error();
    return;
  }
  if (img_hidden(dst)) return;
  if (!fast_pair(src, dst)) {
    imgfx_blur_reference(src, dst);
    return;
  }
  const int w = src->width;
  for (int y = 0; y < src->height; y++) {
    const uint32_t* __restrict in = src->pixels + int64_t{y} * w;
    uint32_t* __restrict out = dst->pixels + int64_t{y} * w;
    // The two pixels at each end, where reads outside the row are 0.
    if (w >= 4) {
      out[0] = blur_pixel(0, 0, in[0], in[1], in[2]);
      out[1] = blur_pixel(0, in[0], in[1], in[2], in[3]);
      out[w - 2] = blur_pixel(in[w - 4], in[w - 3], in[w - 2], in[w - 1], 0);
      out[w - 1] = blur_pixel(in[w - 3], in[w - 2], in[w - 1], 0, 0);
    } else {
      auto at = [&](int i) { return i >= 0 && i < w ? in[i] : 0u; };
      for (int i = 0; i < w; i++) out[i] = blur_pixel(at(i - 2), at(i - 1), in[i], at(i + 1), at(i + 2));
      continue;
    }
    int x = 2;  // interior pixels: x - 2 >= 0 and x + 2 < w
#if defined(IMGFX_AVX2)
    if (have_avx2()) x = blur_row_avx2(in, out, x, w);
#endif
#if defined(__SSE2__)
    x = blur_row_sse2(in, out, x, w);
#endif
    for (; x < w - 2; x++) out[x] = blur_pixel(in[x - 2], in[x - 1], in[x], in[x + 1], in[x + 2]);
  }
}

void imgfx_fill_rect(IMG* img, int x, int y, int w, int h, uint32_t colour) {
  if (!img || !img->pixels) {
    imgfx_error();
    return;
  }
  img_fill_rect(img, x, y, w, h, colour);
}

void imgfx_add_blit(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (!src || !dst || !src->pixels || !dst->pixels) {
    imgfx_error();
    return;
  }
  if (img_hidden(dst)) return;
  if (!img_clip_rect(src, dst, sx, sy, dx, dy, w, h)) return;
  for (int r = 0; r < h; r++) {
    const uint32_t* s = src->pixels + sx + int64_t{sy + r} * src->width;
    uint32_t* d = dst->pixels + dx + int64_t{dy + r} * dst->width;
    for (int c = 0; c < w; c++)
      d[c] = saturate_rb((s[c] & 0x00FF00FF) + (d[c] & 0x00FF00FF)) |
             saturate_g((s[c] & 0x0000FF00) + (d[c] & 0x0000FF00));
  }
}

void imgfx_mix_blit(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (!src || !dst || !src->pixels || !dst->pixels) {
    imgfx_error();
    return;
  }
  if (img_hidden(dst)) return;
  if (!img_clip_rect(src, dst, sx, sy, dx, dy, w, h)) return;
  for (int r = 0; r < h; r++) {
    const uint32_t* s = src->pixels + sx + int64_t{sy + r} * src->width;
    uint32_t* d = dst->pixels + dx + int64_t{dy + r} * dst->width;
    for (int c = 0; c < w; c++)
      if (s[c]) d[c] = ((s[c] >> 1) & 0x7F7F7F) + ((d[c] >> 1) & 0x7F7F7F);
  }
}

void imgfx_invert(IMG* img) {
  if (!img || !img->pixels) {
    imgfx_error();
    return;
  }
  img_invert(img);
}

void imgfx_vline(IMG* img, int x, int y1, int y2, uint32_t colour) {
  if (!img) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  if (y1 > y2) {
    const int t = y1;
    y1 = y2;
    y2 = t;
  }
  if (x < 0 || x >= img->width) return;
  if (y1 < 0) y1 = 0;
  if (y2 > img->height - 1) y2 = img->height - 1;
  for (int y = y1; y <= y2; y++) img_set_pixel(img, x, y, colour);
}

void imgfx_add_pixel(IMG* img, int x, int y, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  if (x < 0 || y < 0 || x >= img->width || y >= img->height) return;
  uint32_t& p = img->pixels[x + int64_t{y} * img->width];
  p = saturate_rb((p & 0x00FF00FF) + (colour & 0x00FF00FF)) | saturate_g((p & 0x0000FF00) + (colour & 0x0000FF00));
}

// The walk of a shaded line from (x1, y1) to (x2, y2): put(x, y, colour) for each of
// its pixels in order, the colour running from c1 towards c2 in 16.16 steps. A line
// of one point gets the average of the two colours.
template <class Put>
static void shade_walk(int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2, Put put) {
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) {
    put(x1, y1, rgb_average(c1, c2));
    return;
  }
  int64_t r = int64_t{(c1 >> 16) & 0xFF} << 16, g = int64_t{(c1 >> 8) & 0xFF} << 16, b = int64_t{c1 & 0xFF} << 16;
  const int64_t r2 = int64_t{(c2 >> 16) & 0xFF} << 16, g2 = int64_t{(c2 >> 8) & 0xFF} << 16,
                b2 = int64_t{c2 & 0xFF} << 16;
  const bool x_major = adx > ady;
  const int64_t n = x_major ? adx : ady;
  const int64_t dr = (r2 - r) / n, dg = (g2 - g) / n, db = (b2 - b) / n;  // truncated toward zero
  int64_t e = n >> 1;
  int64_t x = x1, y = y1;
  for (int64_t i = 0; i <= n; i++) {
    const uint32_t colour =
        static_cast<uint32_t>((((r >> 16) & 0xFF) << 16) | (((g >> 16) & 0xFF) << 8) | ((b >> 16) & 0xFF));
    put(x, y, colour);
    r += dr;
    g += dg;
    b += db;
    if (x_major) {
      x += sx;
      e -= ady;
      if (e <= 0) {
        e += adx;
        y += sy;
      }
    } else {
      y += sy;
      e -= adx;
      if (e <= 0) {
        e += ady;
        x += sx;
      }
    }
  }
}

// The definition: every pixel of the walk through the clipped setter (or
// imgfx_add_pixel), the colour advancing also along the parts outside the image.
static void shade_line_plain(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2, bool add) {
  shade_walk(x1, y1, c1, x2, y2, c2, [&](int64_t x, int64_t y, uint32_t colour) {
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;  // outside any image
    if (add)
      imgfx_add_pixel(img, static_cast<int>(x), static_cast<int>(y), colour);
    else
      img_set_pixel(img, static_cast<int>(x), static_cast<int>(y), colour);
  });
}

// Narrows the steps lo..hi to those where c + i * s lies in 0..size - 1 (s is -1, 0 or 1).
static void clip_steps(int64_t c, int s, int64_t size, int64_t& lo, int64_t& hi) {
  if (s == 0) {
    if (c < 0 || c >= size) hi = lo - 1;
    return;
  }
  const int64_t first = s > 0 ? -c : c - (size - 1);  // the step that reaches the near edge
  const int64_t last = s > 0 ? size - 1 - c : c;      // the step at the far edge
  if (first > lo) lo = first;
  if (last < hi) hi = last;
}

template <bool Add>
static inline void shade_put(uint32_t& p, uint32_t colour) {
  if (Add)
    p = saturate_rb((p & 0x00FF00FF) + (colour & 0x00FF00FF)) | saturate_g((p & 0x0000FF00) + (colour & 0x0000FF00));
  else
    p = colour;
}

// The channels of a shaded line of n > 0 steps at step lo, and their increments. They
// stay between their two end values, so 32 bits hold them.
struct ShadeRamp {
  int32_t r, g, b, dr, dg, db;
};

static ShadeRamp shade_ramp(uint32_t c1, uint32_t c2, int64_t n, int64_t lo) {
  const int32_t r0 = static_cast<int32_t>((c1 >> 16) & 0xFF) << 16, g0 = static_cast<int32_t>((c1 >> 8) & 0xFF) << 16,
                b0 = static_cast<int32_t>(c1 & 0xFF) << 16;
  const int32_t r2 = static_cast<int32_t>((c2 >> 16) & 0xFF) << 16, g2 = static_cast<int32_t>((c2 >> 8) & 0xFF) << 16,
                b2 = static_cast<int32_t>(c2 & 0xFF) << 16;
  const int32_t dr = static_cast<int32_t>((r2 - r0) / n), dg = static_cast<int32_t>((g2 - g0) / n),
                db = static_cast<int32_t>((b2 - b0) / n);
  return {static_cast<int32_t>(r0 + lo * dr),
          static_cast<int32_t>(g0 + lo * dg),
          static_cast<int32_t>(b0 + lo * db),
          dr,
          dg,
          db};
}

static inline uint32_t ramp_colour(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>((r & 0xFF0000) | ((g >> 8) & 0xFF00) | (b >> 16));
}

// The same pixels as shade_line_plain, written straight into the pixel array. Lines
// whose walk moves by the same amount every step (horizontal, vertical, diagonal) are
// clipped once to the steps inside the image; others test each pixel of the walk.
template <bool Add>
static void shade_line(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2) {
  if (!img || !img->pixels) {
    shade_line_plain(img, x1, y1, c1, x2, y2, c2, Add);  // reports the fault as the definition does
    return;
  }
  if (img_hidden(img)) return;
  const int64_t w = img->width, h = img->height;
  uint32_t* const pixels = img->pixels;
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx != 0 && ady != 0 && adx != ady) {
    shade_walk(x1, y1, c1, x2, y2, c2, [&](int64_t x, int64_t y, uint32_t colour) {
      if (x >= 0 && y >= 0 && x < w && y < h) shade_put<Add>(pixels[x + y * w], colour);
    });
    return;
  }
  if (adx == 0 && ady == 0) {
    if (x1 >= 0 && y1 >= 0 && x1 < w && y1 < h) shade_put<Add>(pixels[x1 + y1 * w], rgb_average(c1, c2));
    return;
  }
  // Step i is at (x1 + i * sx, y1 + i * sy).
  const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  const int64_t n = adx > ady ? adx : ady;
  int64_t lo = 0, hi = n;
  clip_steps(x1, sx, w, lo, hi);
  clip_steps(y1, sy, h, lo, hi);
  if (lo > hi) return;
  ShadeRamp c = shade_ramp(c1, c2, n, lo);
  int64_t k = (x1 + lo * sx) + (y1 + lo * sy) * w;
  const int64_t stride = sx + sy * w;
  for (int64_t i = lo; i <= hi; i++, k += stride) {
    shade_put<Add>(pixels[k], ramp_colour(c.r, c.g, c.b));
    c.r += c.dr;
    c.g += c.dg;
    c.b += c.db;
  }
}

void imgfx_shade_line(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2) {
  shade_line<false>(img, x1, y1, c1, x2, y2, c2);
}

void imgfx_shade_line_add(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2) {
  shade_line<true>(img, x1, y1, c1, x2, y2, c2);
}

// Vertical shaded lines side by side, drawn a row at a time over blocks of columns:
// each row of a block is one run of memory, and the block's channels vectorise.
void imgfx_shade_columns(IMG* img, int x, int y1, const uint32_t* c1, int y2, const uint32_t* c2, int count) {
  if (count <= 0) return;
  if (!c1 || !c2) {
    imgfx_error();
    return;
  }
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  const int64_t w = img->width, h = img->height;
  const int64_t first = x < 0 ? -int64_t{x} : 0, end = count < w - x ? count : w - x;  // columns x + i inside
  if (first >= end) return;
  uint32_t* const pixels = img->pixels;
  const int64_t dy = int64_t{y2} - y1;
  if (dy == 0) {
    if (y1 < 0 || y1 >= h) return;
    for (int64_t i = first; i < end; i++) pixels[(x + i) + y1 * w] = rgb_average(c1[i], c2[i]);
    return;
  }
  const int sy = dy > 0 ? 1 : -1;
  const int64_t n = dy < 0 ? -dy : dy;
  int64_t lo = 0, hi = n;
  clip_steps(y1, sy, h, lo, hi);
  if (lo > hi) return;
  constexpr int block = 64;
  int32_t r[block], g[block], b[block], dr[block], dg[block], db[block];
  for (int64_t i0 = first; i0 < end; i0 += block) {
    const int m = static_cast<int>(end - i0 < block ? end - i0 : block);
    for (int j = 0; j < m; j++) {
      const ShadeRamp c = shade_ramp(c1[i0 + j], c2[i0 + j], n, lo);
      r[j] = c.r, g[j] = c.g, b[j] = c.b, dr[j] = c.dr, dg[j] = c.dg, db[j] = c.db;
    }
    for (int64_t step = lo, k = (x + i0) + (y1 + lo * sy) * w; step <= hi; step++, k += sy * w) {
      uint32_t* const row = pixels + k;
      for (int j = 0; j < m; j++) {
        row[j] = ramp_colour(r[j], g[j], b[j]);
        r[j] += dr[j];
        g[j] += dg[j];
        b[j] += db[j];
      }
    }
  }
}

void imgfx_shade_line_reference(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2) {
  shade_line_plain(img, x1, y1, c1, x2, y2, c2, false);
}

void imgfx_shade_line_add_reference(IMG* img, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2) {
  shade_line_plain(img, x1, y1, c1, x2, y2, c2, true);
}

void imgfx_shift_row(IMG* img, int y, int dx) {
  if (!img || !img->pixels) {
    imgfx_error();
    return;
  }
  if (img_hidden(img)) return;
  const int64_t w = img->width;
  if (y < 0 || y >= img->height || dx == 0) return;
  uint32_t* row = img->pixels + int64_t{y} * w;
  const int64_t d = dx < 0 ? -int64_t{dx} : dx;
  if (d >= w) return;
  const size_t bytes = static_cast<size_t>(w - d) * sizeof(uint32_t);
  if (dx > 0)
    std::memmove(row, row + d, bytes);  // the last d pixels keep their values
  else
    std::memmove(row + d, row, bytes);  // the first d pixels keep their values
}

void imgfx_shift_x(IMG* img, int dx) {
  if (!img || !img->pixels) {
    imgfx_error();
    return;
  }
  for (int y = 0; y < img->height; y++) imgfx_shift_row(img, y, dx);
}

void imgfx_shift_y(IMG* img, int dy) {
  if (!img || !img->pixels) {
    imgfx_error();
    return;
  }
  if (img_hidden(img)) return;
  const int64_t w = img->width, h = img->height;
  const int64_t d = dy < 0 ? -int64_t{dy} : dy;
  if (dy == 0 || d >= h) return;
  const size_t bytes = static_cast<size_t>((h - d) * w) * sizeof(uint32_t);
  if (dy > 0)
    std::memmove(img->pixels, img->pixels + d * w, bytes);  // the bottom d rows keep their values
  else
    std::memmove(img->pixels + d * w, img->pixels, bytes);  // the top d rows keep their values
}

void imgfx_shift(IMG* img, int dx, int dy) {
  if (!img) {
    imgfx_error();
    return;
  }
  if (dx != 0) imgfx_shift_x(img, dx);
  if (dy != 0) imgfx_shift_y(img, dy);
}

void imgfx_roll(IMG* img, IMG* scratch, int dx, int dy) {
  if (!img || !scratch) {
    imgfx_error();
    return;
  }
  if (img_hidden(img)) return;
  if (img->width != scratch->width || img->height != scratch->height) return;
  const int w = img->width, h = img->height;
  if (w <= 0 || h <= 0) return;
  // Offsets of a whole turn or more wrap around like any other.
  dx %= w;
  dy %= h;
  if (dx == 0) {
    img_copy_rect(img, scratch, 0, 0, 0, 0, w, h);
  } else if (dx > 0) {
    img_copy_rect(img, scratch, dx, 0, 0, 0, w - dx, h);
    img_copy_rect(img, scratch, 0, 0, w - dx, 0, dx, h);
  } else {
    img_copy_rect(img, scratch, 0, 0, -dx, 0, w + dx, h);
    img_copy_rect(img, scratch, w + dx, 0, 0, 0, -dx, h);
  }
  if (dy == 0) {
    img_copy_rect(scratch, img, 0, 0, 0, 0, w, h);
  } else if (dy > 0) {
    img_copy_rect(scratch, img, 0, dy, 0, 0, w, h - dy);
    img_copy_rect(scratch, img, 0, 0, 0, h - dy, w, dy);
  } else {
    img_copy_rect(scratch, img, 0, 0, 0, -dy, w, h + dy);
    img_copy_rect(scratch, img, 0, h + dy, 0, 0, w, -dy);
  }
}
