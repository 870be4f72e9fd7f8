/*
 * Arithmetic on packed 0x00RRGGBB colours, a clipped horizontal span fill, and conversion of pixel
 * rows to and from three-byte blue, green, red data. The span and the two conversions exist twice:
 * a plain reference that defines the result, and a fast form that must match it. The fast forms
 * lean on their references, rgb_hline for an image it cannot write to and the conversions for
 * their last few pixels. Which block converter is built depends on the target, and its returned
 * count tells the caller where to carry on.
 */
#include "gfx/rgb888.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
// Says only that the intrinsics can be compiled; whether the processor has SSSE3 is asked at run
// time.
#define RGB888_SSSE3 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

const INFO rgb888_info = {{"RGB888  ", "20121129", info_author, "C       ", "CODE    "}};
const unsigned char rgb888_debug = 0;

void rgb888_error() {
  // rgb888_debug is 0 here, so a call prints nothing.
  if (rgb888_debug) std::fputs("RGB888 error\n", stdout);
}

uint32_t rgb_add(uint32_t a, uint32_t b) {
  // Channels are summed apart so that a carry cannot spill into the neighbour: 0x80 + 0x90 gives
  // 0x110, which is capped at 255. Bits 24 to 31 of both inputs are dropped.
  uint32_t r = ((a >> 16) & 0xFF) + ((b >> 16) & 0xFF);
  uint32_t g = ((a >> 8) & 0xFF) + ((b >> 8) & 0xFF);
  uint32_t bl = (a & 0xFF) + (b & 0xFF);
  if (r > 255) r = 255;
  if (g > 255) g = 255;
  if (bl > 255) bl = 255;
  return (r << 16) | (g << 8) | bl;
}

uint32_t rgb_average(uint32_t a, uint32_t b) {
  // The sum keeps its ninth bit until the shift, and halves round down: 255 and 0 give 127.
  const uint32_t r = (((a >> 16) & 0xFF) + ((b >> 16) & 0xFF)) >> 1;
  const uint32_t g = (((a >> 8) & 0xFF) + ((b >> 8) & 0xFF)) >> 1;
  const uint32_t bl = ((a & 0xFF) + (b & 0xFF)) >> 1;
  return (r << 16) | (g << 8) | bl;
}

// The definition: pixel by pixel through the clipped setter.
void rgb_hline_reference(IMG* img, uint32_t colour, int y, int x1, int x2) {
  if (!img) {
    img_error();
    return;
  }
  if (y < 0 || y >= img->height) return;
  if (x1 < 0) x1 = 0;
  if (x2 > img->width - 1) x2 = img->width - 1;
  for (int x = x1; x <= x2; x++) img_set_pixel(img, x, y, colour);
}

void rgb_hline(IMG* img, uint32_t colour, int y, int x1, int x2) {
  if (!img || !img->pixels) {
    rgb_hline_reference(img, colour, y, x1, x2);  // reports the fault as the definition does
    return;
  }
  if (img_hidden(img) || y < 0 || y >= img->height) return;
  if (x1 < 0) x1 = 0;
  if (x2 > img->width - 1) x2 = img->width - 1;
  // The reference's loop simply does not run for an empty span, but std::fill needs an ordered
  // range. A span wholly off one side also ends here: x2 = -1 leaves x1 at 0 or more.
  if (x1 > x2) return;
  // Widened before multiplying, so the row offset cannot overflow an int.
  uint32_t* const row = img->pixels + int64_t{y} * img->width;
  std::fill(row + x1, row + x2 + 1, colour);
}

void rgb_row_to_bgr24_reference(const uint32_t* src, unsigned char* dst, int n) {
  for (int i = 0; i < n; i++, dst += 3) {
    // Blue, the lowest byte, goes first; the pixel's top byte is not stored.
    dst[0] = static_cast<unsigned char>(src[i]);
    dst[1] = static_cast<unsigned char>(src[i] >> 8);
    dst[2] = static_cast<unsigned char>(src[i] >> 16);
  }
}

void rgb_row_from_bgr24_reference(const unsigned char* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; i++, src += 3) dst[i] = src[0] | src[1] << 8 | static_cast<uint32_t>(src[2]) << 16;
}

namespace {

// Blocks of 16 pixels (48 bytes) with a byte shuffle, which moves each pixel's three
// bytes into or out of place at once: SSSE3 where the processor has it, WebAssembly's
// SIMD always. Each returns how many pixels it converted.
#if defined(RGB888_SSSE3)
bool have_ssse3() {
  static const bool yes = __builtin_cpu_supports("ssse3");
  return yes;
}

// The attribute allows SSSE3 instructions in this function alone, so the processor check has to
// come before any of them. Returning 0 leaves the whole row to the caller's other loops.
__attribute__((target("ssse3"))) int to_bgr24_blocks(const uint32_t* src, unsigned char* dst, int n) {
  if (!have_ssse3()) return 0;
  // An index of -1 yields a zero byte, so each shuffled vector holds 12 packed bytes and then four
  // zeros, which lets neighbours be joined by OR.
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int i = 0;
  for (; i + 16 <= n; i += 16, dst += 48) {
    const __m128i* in = reinterpret_cast<const __m128i*>(src + i);
    const __m128i c0 = _mm_shuffle_epi8(_mm_loadu_si128(in), pack);
    const __m128i c1 = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), pack);
    const __m128i c2 = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), pack);
    const __m128i c3 = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), pack);
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    // Four runs of 12 bytes fill three vectors of 16, split as 12 + 4, 8 + 8 and 4 + 12.
    _mm_storeu_si128(out, _mm_or_si128(c0, _mm_slli_si128(c1, 12)));
    _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(c1, 4), _mm_slli_si128(c2, 8)));
    _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c2, 8), _mm_slli_si128(c3, 4)));
  }
  return i;
}

__attribute__((target("ssse3"))) int from_bgr24_blocks(const unsigned char* src, uint32_t* dst, int n) {
  if (!have_ssse3()) return 0;
  const __m128i unpack = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int i = 0;
  for (; i + 16 <= n; i += 16, src += 48) {
    const __m128i* in = reinterpret_cast<const __m128i*>(src);
    const __m128i r0 = _mm_loadu_si128(in), r1 = _mm_loadu_si128(in + 1), r2 = _mm_loadu_si128(in + 2);
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(out, _mm_shuffle_epi8(r0, unpack));
    // Pixel 4 starts at byte 12, so this takes bytes 12 to 27 across the two loads; the next line
    // takes 24 to 39 for pixel 8.
    _mm_storeu_si128(out + 1, _mm_shuffle_epi8(_mm_alignr_epi8(r1, r0, 12), unpack));
    _mm_storeu_si128(out + 2, _mm_shuffle_epi8(_mm_alignr_epi8(r2, r1, 8), unpack));
    // Shifts the last load instead of loading from byte 36, which would read 4 bytes past the
    // block.
    _mm_storeu_si128(out + 3, _mm_shuffle_epi8(_mm_srli_si128(r2, 4), unpack));
  }
  return i;
}
#elif defined(__wasm_simd128__)
// WebAssembly: a swizzle by a mask made once moves the bytes within one vector, and
// whole 32-bit lanes join two vectors; the engines turn both into single instructions,
// which a general shuffle of two vectors is not.
int to_bgr24_blocks(const uint32_t* src, unsigned char* dst, int n) {
  const v128_t pack = wasm_i8x16_const(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
  int i = 0;
  for (; i + 16 <= n; i += 16, dst += 48) {
    const v128_t c0 = wasm_i8x16_swizzle(wasm_v128_load(src + i), pack);
    const v128_t c1 = wasm_i8x16_swizzle(wasm_v128_load(src + i + 4), pack);
    const v128_t c2 = wasm_i8x16_swizzle(wasm_v128_load(src + i + 8), pack);
    const v128_t c3 = wasm_i8x16_swizzle(wasm_v128_load(src + i + 12), pack);
    // Lanes 4 to 7 name the second vector. Lane 3 of a packed vector is its zero padding and is
    // never picked.
    wasm_v128_store(dst, wasm_i32x4_shuffle(c0, c1, 0, 1, 2, 4));
    wasm_v128_store(dst + 16, wasm_i32x4_shuffle(c1, c2, 1, 2, 4, 5));
    wasm_v128_store(dst + 32, wasm_i32x4_shuffle(c2, c3, 2, 4, 5, 6));
  }
  return i;
}

int from_bgr24_blocks(const unsigned char* src, uint32_t* dst, int n) {
  const v128_t spread = wasm_i8x16_const(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  int i = 0;
  for (; i + 16 <= n; i += 16, src += 48) {
    const v128_t r0 = wasm_v128_load(src), r1 = wasm_v128_load(src + 16), r2 = wasm_v128_load(src + 32);
    wasm_v128_store(dst + i, wasm_i8x16_swizzle(r0, spread));
    wasm_v128_store(dst + i + 4, wasm_i8x16_swizzle(wasm_i32x4_shuffle(r0, r1, 3, 4, 5, 6), spread));
    wasm_v128_store(dst + i + 8, wasm_i8x16_swizzle(wasm_i32x4_shuffle(r1, r2, 2, 3, 4, 5), spread));
    // The last lane is filler: spread reads only the first 12 bytes.
    wasm_v128_store(dst + i + 12, wasm_i8x16_swizzle(wasm_i32x4_shuffle(r2, r2, 1, 2, 3, 3), spread));
  }
  return i;
}
#else
int to_bgr24_blocks(const uint32_t*, unsigned char*, int) { return 0; }
int from_bgr24_blocks(const unsigned char*, uint32_t*, int) { return 0; }
#endif

}  // namespace

// Blocks of 16 where a byte shuffle is at hand, then on a little-endian machine four
// pixels as three whole words, the rest byte by byte.
void rgb_row_to_bgr24(const uint32_t* src, unsigned char* dst, int n) {
  int i = to_bgr24_blocks(src, dst, n);
  // The block converter advanced its own copy of the pointer, so the bytes it wrote are skipped
  // here.
  dst += 3 * i;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= n; i += 4, dst += 12) {
      const uint32_t p0 = src[i], p1 = src[i + 1], p2 = src[i + 2], p3 = src[i + 3];
      // The mask keeps p0's top byte out of p1's blue. With p0 = 0x112233 and p1 = 0x445566 the
      // first word is 0x66112233, stored as 33 22 11 66.
      const uint32_t w[3] = {(p0 & 0xFFFFFF) | p1 << 24, ((p1 >> 8) & 0xFFFF) | p2 << 16,
                             ((p2 >> 16) & 0xFF) | p3 << 8};
      // memcpy because dst need not be aligned for 32-bit words.
      std::memcpy(dst, w, 12);
    }
  }
  // For n = 39 the blocks take 32 pixels and the words 4, leaving 3; on a big-endian machine all
  // that the blocks left comes here.
  rgb_row_to_bgr24_reference(src + i, dst, n - i);
}

void rgb_row_from_bgr24(const unsigned char* src, uint32_t* dst, int n) {
  int i = from_bgr24_blocks(src, dst, n);
  src += 3 * i;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= n; i += 4, src += 12) {
      uint32_t w[3];
      std::memcpy(w, src, 12);
      dst[i] = w[0] & 0xFFFFFF;
      // Pixel 1 straddles two words: its blue is the top byte of w[0], its green and red the low
      // half of w[1]. The mask removes the bytes of pixel 2.
      dst[i + 1] = (w[0] >> 24 | w[1] << 8) & 0xFFFFFF;
      dst[i + 2] = (w[1] >> 16 | w[2] << 16) & 0xFFFFFF;
      // The shift itself clears the top byte, so no mask is needed.
      dst[i + 3] = w[2] >> 8;
    }
  }
  rgb_row_from_bgr24_reference(src, dst + i, n - i);
}
