#include "gfx/img.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/wrap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

const INFO img_info = {{"IMG     ", "20150119", info_author, "C       ", "CODE    "}};
const unsigned char img_debug = 0;

void img_error() {
  if (img_debug) std::fputs("IMG error\n", stdout);
}

unsigned char img_canvases_hidden = 0;

namespace {
const IMG* canvases[8] = {};
}

void img_mark_canvas(const IMG* img) {
  if (!img || img_marked_canvas(img)) return;
  for (const IMG*& c : canvases)
    if (!c) {
      c = img;
      return;
    }
  img_error();  // no room: the image stays drawn
}

bool img_marked_canvas(const IMG* img) {
  for (const IMG* c : canvases)
    if (c == img && img) return true;
  return false;
}

// Zero-filled pixel block of width * height, or null for a size that is negative,
// zero-area or too large to index with 32-bit ints.
static uint32_t* img_alloc_pixels(int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  // Widened before multiplying, since 65536 * 65536 would overflow an int and slip past the limit.
  const int64_t n = static_cast<int64_t>(width) * height;
  if (n <= 0 || n > INT32_MAX) return nullptr;
  if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(uint32_t)) return nullptr;
  return static_cast<uint32_t*>(std::calloc(static_cast<size_t>(n), sizeof(uint32_t)));
}

IMG* img_new() {
  IMG* img = static_cast<IMG*>(std::calloc(1, sizeof(IMG)));
  if (!img) {
    img_error();
    return nullptr;
  }
  img->width = 16;
  img->height = 16;
  img->pixels = img_alloc_pixels(16, 16);
  if (!img->pixels) {
    // The record is released too, so the caller gets a complete image or null.
    std::free(img);
    img_error();
    return nullptr;
  }
  return img;
}

void img_free(IMG** owner) {
  if (!owner || !*owner) {
    img_error();
    return;
  }
  for (const IMG*& c : canvases)
    if (c == *owner) c = nullptr;
  std::free((*owner)->pixels);
  std::free(*owner);
  *owner = nullptr;
}

void img_resize(IMG* img, int width, int height) {
  if (!img) {
    img_error();
    return;
  }
  // The old block goes first, so earlier contents are lost even if the new allocation fails, and
  // any saved copy of the pixel pointer becomes invalid.
  std::free(img->pixels);
  img->pixels = nullptr;
  img->width = width;
  img->height = height;
  if (width < 0 || height < 0) {
    // A negative size is refused: the record keeps no pixels and no size.
    img->width = 0;
    img->height = 0;
    img_error();
    return;
  }
  // The requested size stays in the record here: 0 x 5 keeps height 5, and no error is reported.
  if (width == 0 || height == 0) return;  // an empty picture has no pixel block
  img->pixels = img_alloc_pixels(width, height);
  if (!img->pixels) {
    img->width = 0;
    img->height = 0;
    img_error();
  }
}

// The product fits an int as long as the size was accepted by img_alloc_pixels.
static inline int img_count(const IMG* img) { return img->width * img->height; }

void img_clear(IMG* img, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  uint32_t* p = img->pixels;
  const int n = img_count(img);
  for (int i = 0; i < n; i++) p[i] = colour;
}

void img_set_pixel(IMG* img, int x, int y, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  if (x < 0 || y < 0 || x >= img->width || y >= img->height) return;
  img->pixels[x + y * img->width] = colour;
}

uint32_t img_get_pixel(const IMG* img, int x, int y) {
  if (!img) {
    img_error();
    return 0;
  }
  // Bounds come before the pixel test, so reading outside an empty picture gives 0 without
  // reporting an error.
  if (x < 0 || y < 0 || x >= img->width || y >= img->height) return 0;
  if (!img->pixels) {
    img_error();
    return 0;
  }
  return img->pixels[x + y * img->width];
}

// Adds (Add) or subtracts the colour channel by channel, clamping each channel at
// 255 or 0; the top byte of every result is 0.
template <bool Add>
static void img_colour_arith(IMG* img, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  const int32_t r = colour & 0xFF0000, g = colour & 0xFF00, b = colour & 0xFF;
  uint32_t* p = img->pixels;
  int i = img_count(img) - 1;
#if defined(__SSE2__)
  // Saturating byte adds and subtractions clamp exactly like the per-channel code.
  {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour & 0x00FFFFFF));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    for (; i >= 3; i -= 4) {
      __m128i* q = reinterpret_cast<__m128i*>(p + i - 3);
      const __m128i v = _mm_loadu_si128(q);
      _mm_storeu_si128(q, _mm_and_si128(Add ? _mm_adds_epu8(v, c) : _mm_subs_epu8(v, c), rgb));
    }
  }
#elif defined(__wasm_simd128__)
  {
    const v128_t c = wasm_i32x4_splat(static_cast<int>(colour & 0x00FFFFFF));
    const v128_t rgb = wasm_i32x4_splat(0x00FFFFFF);
    for (; i >= 3; i -= 4) {
      const v128_t v = wasm_v128_load(p + i - 3);
      wasm_v128_store(p + i - 3, wasm_v128_and(Add ? wasm_u8x16_add_sat(v, c) : wasm_u8x16_sub_sat(v, c), rgb));
    }
  }
#endif
  for (; i >= 0; i--) {
    int32_t pr = static_cast<int32_t>(p[i] & 0xFF0000);
    int32_t pg = static_cast<int32_t>(p[i] & 0xFF00);
    int32_t pb = static_cast<int32_t>(p[i] & 0xFF);
    if (Add) {
      pr += r;
      pg += g;
      pb += b;
      if (pr > 0xFF0000) pr = 0xFF0000;
      if (pg > 0xFF00) pg = 0xFF00;
      if (pb > 0xFF) pb = 0xFF;
    } else {
      pr -= r;
      pg -= g;
      pb -= b;
      if (pr < 0x10000) pr = 0;
      if (pg < 0x100) pg = 0;
      if (pb < 0) pb = 0;
    }
    p[i] = static_cast<uint32_t>(pr | pg | pb);
  }
}

void img_add_colour(IMG* img, uint32_t colour) { img_colour_arith<true>(img, colour); }

void img_sub_colour(IMG* img, uint32_t colour) { img_colour_arith<false>(img, colour); }

void img_fill_rect(IMG* img, int x, int y, int w, int h, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  // Work in 64 bits so that x + w never overflows.
  int64_t x0 = x, y0 = y, ww = w, hh = h;
  if (x0 + ww <= 0 || y0 + hh <= 0 || x0 >= img->width || y0 >= img->height) return;
  if (x0 < 0) {
    ww += x0;
    x0 = 0;
  }
  if (y0 < 0) {
    hh += y0;
    y0 = 0;
  }
  if (x0 + ww > img->width) ww = img->width - x0;
  if (y0 + hh > img->height) hh = img->height - y0;
  if (ww <= 0 || hh <= 0) return;
  for (int64_t r = 0; r < hh; r++) {
    uint32_t* row = img->pixels + (y0 + r) * img->width + x0;
    for (int64_t c = 0; c < ww; c++) row[c] = colour;
  }
}

void img_hline(IMG* img, int y, int x1, int x2, uint32_t colour) {
  if (!img) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  if (x1 > x2) {
    const int t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y < 0 || y >= img->height) return;
  if (x1 < 0) x1 = 0;
  if (x2 > img->width - 1) x2 = img->width - 1;
  for (int x = x1; x <= x2; x++) img_set_pixel(img, x, y, colour);
}

void img_line(IMG* img, int x1, int y1, int x2, int y2, uint32_t colour) {
  if (img_hidden(img)) return;
  // 64-bit differences: the walk stays exact for any pair of 32-bit ends.
  int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  if (dx < 0) dx = -dx;
  if (dy < 0) dy = -dy;
  int64_t x = x1, y = y1;
  const bool drawable = img && img->pixels;  // else every point reports through the setter
  auto put = [&](int64_t px, int64_t py) {
    if (drawable) {
      if (px >= 0 && py >= 0 && px < img->width && py < img->height) img->pixels[py * img->width + px] = colour;
      return;
    }
    // Points beyond the 32-bit range lie outside every image.
    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return;
    img_set_pixel(img, static_cast<int>(px), static_cast<int>(py), colour);
  };
  if (dx > dy) {
    int64_t err = dx >> 1;
    for (int64_t i = 0; i <= dx; i++) {
      put(x, y);
      x += sx;
      err -= dy;
      if (err <= 0) {
        err += dx;
        y += sy;
      }
    }
  } else {
    int64_t err = dy >> 1;
    for (int64_t i = 0; i <= dy; i++) {
      put(x, y);
      y += sy;
      err -= dx;
      if (err <= 0) {
        err += dy;
        x += sx;
      }
    }
  }
}

// The definition: three error terms computed afresh at every step.
void img_ellipse_reference(IMG* img, int cx, int cy, int rx, int ry, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  // 32-bit arithmetic that wraps: exact for radii up to 180, defined beyond.
  auto iabs = [](int32_t v) { return v < 0 ? wrap_neg(v) : v; };
  rx = iabs(rx);
  ry = iabs(ry);
  const int32_t a = wrap_mul(rx, rx), b = wrap_mul(ry, ry), ab = wrap_mul(a, b);
  auto err = [&](int32_t ex, int32_t ey) {
    return iabs(wrap_sub(wrap_add(wrap_mul(wrap_mul(ex, ex), b), wrap_mul(wrap_mul(ey, ey), a)), ab));
  };
  int32_t x = 0, y = ry;
  while (y >= 0 && x <= rx) {
    img_set_pixel(img, wrap_add(cx, x), wrap_add(cy, y), colour);
    img_set_pixel(img, wrap_sub(cx, x), wrap_add(cy, y), colour);
    img_set_pixel(img, wrap_add(cx, x), wrap_sub(cy, y), colour);
    img_set_pixel(img, wrap_sub(cx, x), wrap_sub(cy, y), colour);
    const int32_t x1 = wrap_add(x, 1), y1 = wrap_sub(y, 1);
    const int32_t e_h = err(x1, y), e_d = err(x1, y1), e_v = err(x, y1);
    if (e_v <= e_h && e_v <= e_d) {
      y = y1;
    } else if (e_d <= e_h && e_d <= e_v) {
      x = x1;
      y = y1;
    } else {
      x = x1;
    }
    if (x < 0) break;  // x wrapped past INT32_MAX
  }
}

// The same walk with the three error terms kept as running sums: moving right adds
// (2x + 3)B to the column term, moving down adds (3 - 2y)A to the row term, and those
// increments grow by 2B and 2A. The step is chosen by masks, without a branch: which one
// it is follows no pattern. Inside tells that the whole ellipse lies in the image.
template <bool Inside>
static void ellipse_walk(IMG* img, int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint32_t colour) {
  const int64_t a = rx * rx, b = ry * ry;
  uint32_t* const px = img->pixels;
  const int64_t w = img->width, h = img->height;
  auto put = [&](int64_t x, int64_t y) {
    // In 64 bits a point is outside exactly when its wrapped 32-bit form is.
    if (Inside ||
        (static_cast<uint64_t>(x) < static_cast<uint64_t>(w) && static_cast<uint64_t>(y) < static_cast<uint64_t>(h)))
      px[y * w + x] = colour;
  };
  int64_t x = 0, y = ry;
  int64_t col0 = 0, col1 = b, dcol = 3 * b;                          // x^2 B, (x+1)^2 B, their next step
  int64_t row0 = -a * b + y * y * a, row1 = row0 + (1 - 2 * y) * a;  // y^2 A - AB, (y-1)^2 A - AB
  int64_t drow = (3 - 2 * y) * a;
  while (y >= 0 && x <= rx) {
    put(cx + x, cy + y);
    put(cx - x, cy + y);
    put(cx + x, cy - y);
    put(cx - x, cy - y);
    auto mag = [](int64_t v) { return v < 0 ? -v : v; };
    const int64_t e_h = mag(col1 + row0), e_d = mag(col1 + row1), e_v = mag(col0 + row1);
    const int64_t vertical = (e_v <= e_h) & (e_v <= e_d);
    const int64_t right = vertical ^ 1, down = vertical | ((e_d <= e_h) & (e_d <= e_v));
    const int64_t rm = -right, dm = -down;  // all ones where the step is taken
    col0 += (col1 - col0) & rm;
    col1 += dcol & rm;
    dcol += (2 * b) & rm;
    row0 += (row1 - row0) & dm;
    row1 += drow & dm;
    drow += (2 * a) & dm;
    x += right;
    y -= down;
  }
}

// Radii up to 180 keep the definition free of overflow, so 64-bit sums give its exact
// values; larger radii take the definition itself.
void img_ellipse(IMG* img, int cx, int cy, int rx, int ry, uint32_t colour) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  const int64_t arx = rx < 0 ? -int64_t{rx} : rx, ary = ry < 0 ? -int64_t{ry} : ry;
  if (arx > 180 || ary > 180) {
    img_ellipse_reference(img, cx, cy, rx, ry, colour);
    return;
  }
  if (cx - arx >= 0 && cy - ary >= 0 && cx + arx < img->width && cy + ary < img->height)
    ellipse_walk<true>(img, cx, cy, arx, ary, colour);
  else
    ellipse_walk<false>(img, cx, cy, arx, ary, colour);
}

void img_replace_colour(IMG* img, uint32_t from, uint32_t to) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  uint32_t* p = img->pixels;
  const int n = img_count(img);
  for (int i = 0; i < n; i++)
    if (p[i] == from) p[i] = to;
}

void img_copy(const IMG* src, IMG* dst) {
  if (!src || !dst || !src->pixels || !dst->pixels || src->width != dst->width || src->height != dst->height) {
    img_error();
    return;
  }
  if (img_hidden(dst)) return;
  std::memcpy(dst->pixels, src->pixels, static_cast<size_t>(img_count(src)) * sizeof(uint32_t));
}

bool img_clip_rect(const IMG* src, const IMG* dst, int& sx_, int& sy_, int& dx_, int& dy_, int& w_, int& h_) {
  int64_t sx = sx_, sy = sy_, dx = dx_, dy = dy_, w = w_, h = h_;
  // Rectangles that merely touch an edge pass this test and are dropped by the final size check.
  // When false is returned the caller's values are unchanged.
  if (dx >= dst->width || dx + w < 0 || dy >= dst->height || dy + h < 0 || sx >= src->width || sx + w < 0 ||
      sy >= src->height || sy + h < 0)
    return false;
  // Each cut at a left or top edge moves the other rectangle by the same amount, keeping pixel
  // pairs matched. With sx = -2, dx = -5, w = 10, this step gives sx = 0, dx = -3, w = 8, and the
  // target cut below gives sx = 3, dx = 0, w = 5.
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  if (sx + w > src->width) w = src->width - sx;
  if (sy + h > src->height) h = src->height - sy;
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  if (dx + w > dst->width) w = dst->width - dx;
  if (dy + h > dst->height) h = dst->height - dy;
  if (w <= 0 || h <= 0) return false;
  sx_ = static_cast<int>(sx);
  sy_ = static_cast<int>(sy);
  dx_ = static_cast<int>(dx);
  dy_ = static_cast<int>(dy);
  w_ = static_cast<int>(w);
  h_ = static_cast<int>(h);
  return true;
}

void img_blit(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (!src || !dst || !src->pixels || !dst->pixels) {
    img_error();
    return;
  }
  if (img_hidden(dst)) return;
  if (!img_clip_rect(src, dst, sx, sy, dx, dy, w, h)) return;
  const uint32_t* s = src->pixels + sx + sy * src->width;
  uint32_t* d = dst->pixels + dx + dy * dst->width;
#if defined(__wasm_simd128__)
  // Four pixels at a time, which WebAssembly's compiler does not vectorise itself; only
  // between two pixel blocks that do not overlap, where the order of the pixels is free.
  const uint32_t *sp = src->pixels, *dp = dst->pixels;
  if (sp + img_count(src) <= dp || dp + img_count(dst) <= sp) {
    for (int r = 0; r < h; r++, s += src->width, d += dst->width) {
      int c = 0;
      for (; c + 4 <= w; c += 4) {
        const v128_t v = wasm_v128_load(s + c);
        const v128_t clear = wasm_i32x4_eq(v, wasm_i32x4_splat(0));
        wasm_v128_store(d + c, wasm_v128_bitselect(wasm_v128_load(d + c), v, clear));
      }
      for (; c < w; c++) d[c] = s[c] ? s[c] : d[c];
    }
    return;
  }
#endif
  // Every pixel is rewritten, transparent ones with their old value: a select the
  // compiler turns into vector code, where a conditional store stays a branch.
  for (int r = 0; r < h; r++, s += src->width, d += dst->width)
    for (int c = 0; c < w; c++) d[c] = s[c] ? s[c] : d[c];
}

void img_copy_rect(const IMG* src, IMG* dst, int sx, int sy, int dx, int dy, int w, int h) {
  if (!src || !dst || !src->pixels || !dst->pixels) {
    img_error();
    return;
  }
  if (img_hidden(dst)) return;
  if (!img_clip_rect(src, dst, sx, sy, dx, dy, w, h)) return;
  const uint32_t* s = src->pixels + sx + sy * src->width;
  uint32_t* d = dst->pixels + dx + dy * dst->width;
  for (int r = 0; r < h; r++, s += src->width, d += dst->width)
    std::memmove(d, s, static_cast<size_t>(w) * sizeof(uint32_t));
}

void img_draw(const IMG* src, IMG* dst) {
  // Only src is tested here, because its fields are read to build the call; img_blit tests dst and
  // both pixel blocks.
  if (!src) {
    img_error();
    return;
  }
  img_blit(src, dst, 0, 0, src->x, src->y, src->width, src->height);
}

void img_column_wrap(const IMG* src, IMG* dst, int sx, int dx, int dy) {
  if (!src || !dst || !src->pixels || !dst->pixels || sx < 0 || sx >= src->width || dx < 0 || dx >= dst->width ||
      dst->height <= 0) {
    img_error();
    return;
  }
  if (img_hidden(dst)) return;
  int start = dy % dst->height;
  if (start < 0) start += dst->height;
  const int n = src->height < dst->height ? src->height : dst->height;
  int row = start;
  for (int i = 0; i < n; i++) {
    const uint32_t p = src->pixels[sx + i * src->width];
    if (p) dst->pixels[dx + row * dst->width] = p;
    if (++row == dst->height) row = 0;
  }
}

void img_and(const IMG* mask, IMG* dst) {
  if (!mask || !dst || !mask->pixels || !dst->pixels || mask->width != dst->width || mask->height != dst->height) {
    img_error();
    return;
  }
  if (img_hidden(dst)) return;
  const uint32_t* m = mask->pixels;
  uint32_t* d = dst->pixels;
  const int n = img_count(mask);
  for (int i = 0; i < n; i++) d[i] &= m[i];
}

void img_invert(IMG* img) {
  if (!img || !img->pixels) {
    img_error();
    return;
  }
  if (img_hidden(img)) return;
  uint32_t* p = img->pixels;
  const int n = img_count(img);
  for (int i = 0; i < n; i++) p[i] = ~p[i] & 0xFFFFFF;
}
