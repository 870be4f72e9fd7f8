#include "core/sample.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/wrap.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

const INFO sample_info = {{"SAMPLE  ", nullptr, info_author, "C       ", "CODE    "}};
const unsigned char sample_debug = 0;

void sample_error() {
  if (sample_debug) std::fputs("SAMPLE error\n", stdout);
}

static inline bool sample_ok(const SAMPLE* s) { return s && s->items; }

SAMPLE* sample_new() {
  SAMPLE* s = static_cast<SAMPLE*>(std::calloc(1, sizeof(SAMPLE)));
  if (!s) {
    sample_error();
    return nullptr;
  }
  s->items = static_cast<int32_t*>(std::calloc(32, sizeof(int32_t)));
  if (!s->items) {
    std::free(s);
    sample_error();
    return nullptr;
  }
  s->capacity = 32;
  return s;
}

void sample_free(SAMPLE** owner) {
  if (!owner || !*owner) {
    sample_error();
    return;
  }
  std::free((*owner)->items);
  std::free(*owner);
  *owner = nullptr;
}

void sample_reserve(SAMPLE* s, int32_t capacity) {
  if (!s || capacity < 0) {
    sample_error();
    return;
  }
  if (capacity == s->capacity) return;
  if (capacity == 0) {
    std::free(s->items);
    s->items = nullptr;
    s->count = 0;
    s->capacity = 0;
    return;
  }
  int32_t* items = static_cast<int32_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(int32_t)));
  if (!items) {
    sample_error();
    return;
  }
  if (s->count > capacity) s->count = capacity;
  if (s->items && s->count > 0) std::memcpy(items, s->items, static_cast<size_t>(s->count) * sizeof(int32_t));
  std::free(s->items);
  s->items = items;
  s->capacity = capacity;
}

void sample_resize(SAMPLE* s, int32_t count) {
  if (!s || count < 0) {
    sample_error();
    return;
  }
  if (count > s->capacity) sample_reserve(s, count);
  if (count <= s->capacity) s->count = count;
}

SAMPLE* sample_push(SAMPLE* s, int32_t value) {
  if (!sample_ok(s)) {
    sample_error();
    return s;
  }
  if (s->count >= s->capacity) {
    if (s->capacity > INT32_MAX / 2) {
      sample_error();
      return s;
    }
    sample_reserve(s, s->capacity > 0 ? s->capacity * 2 : 1);
    if (s->count >= s->capacity) return s;
  }
  s->items[s->count++] = value;
  return s;
}

int32_t sample_get(const SAMPLE* s, int32_t index) {
  if (!sample_ok(s) || index < 0 || index >= s->count) {
    sample_error();
    return 0;
  }
  return s->items[index];
}

void sample_set(SAMPLE* s, int32_t index, int32_t value) {
  if (!sample_ok(s) || index < 0 || index >= s->count) {
    sample_error();
    return;
  }
  s->items[index] = value;
}

void sample_clear(SAMPLE* s) {
  if (!sample_ok(s)) {
    sample_error();
    return;
  }
  for (int32_t i = s->count - 1; i >= 0; i--) s->items[i] = 0;
}

void sample_mul(SAMPLE* s, int32_t factor) {
  if (!sample_ok(s)) {
    sample_error();
    return;
  }
  int32_t* p = s->items;
  for (int32_t i = s->count - 1; i >= 0; i--) p[i] = wrap_mul(p[i], factor);
}

void sample_div(SAMPLE* s, int32_t divisor) {
  if (!sample_ok(s) || divisor == 0) {
    sample_error();
    return;
  }
  int32_t* p = s->items;
  if (divisor == -1) {
    // INT32_MIN / -1 wraps to INT32_MIN.
    for (int32_t i = s->count - 1; i >= 0; i--) p[i] = wrap_neg(p[i]);
    return;
  }
  for (int32_t i = s->count - 1; i >= 0; i--) p[i] /= divisor;
}

void sample_shift_right(SAMPLE* s, int32_t n) {
  if (!sample_ok(s) || n < 0 || n > 32) {
    sample_error();
    return;
  }
  // A shift by 32 keeps only the sign: 0 or -1, like a shift by 31.
  const int bits = n > 31 ? 31 : n;
  int32_t* const p = s->items;
  const int32_t count = s->count;
  int32_t i = 0;
#if defined(__wasm_simd128__)
  // The compiler leaves a shift by a variable amount unvectorised for WebAssembly.
  for (; i + 4 <= count; i += 4) wasm_v128_store(p + i, wasm_i32x4_shr(wasm_v128_load(p + i), bits));
#endif
  for (; i < count; i++) p[i] >>= bits;
}

void sample_add(SAMPLE* dst, const SAMPLE* src) {
  if (!sample_ok(dst) || !sample_ok(src)) {
    sample_error();
    return;
  }
  const int32_t n = dst->count < src->count ? dst->count : src->count;
  int32_t* d = dst->items;
  const int32_t* s = src->items;
  for (int32_t i = 0; i < n; i++) d[i] = wrap_add(d[i], s[i]);
}

void sample_mul_sample(SAMPLE* dst, const SAMPLE* src) {
  if (!sample_ok(dst) || !sample_ok(src)) {
    sample_error();
    return;
  }
  const int32_t n = dst->count < src->count ? dst->count : src->count;
  int32_t* d = dst->items;
  const int32_t* s = src->items;
  for (int32_t i = 0; i < n; i++) d[i] = wrap_mul(d[i], s[i]);
}

// The smallest and the largest value, as a reduction, which vectorises.
int32_t sample_min(const SAMPLE* s) {
  if (!sample_ok(s)) {
    sample_error();
    return 0;
  }
  const int32_t* const p = s->items;
  const int32_t n = s->count;
  int32_t m = n > 0 ? p[0] : 0;
  for (int32_t i = 1; i < n; i++) m = p[i] < m ? p[i] : m;
  return m;
}

int32_t sample_max(const SAMPLE* s) {
  if (!sample_ok(s)) {
    sample_error();
    return 0;
  }
  const int32_t* const p = s->items;
  const int32_t n = s->count;
  int32_t m = n > 0 ? p[0] : 0;
  for (int32_t i = 1; i < n; i++) m = p[i] > m ? p[i] : m;
  return m;
}

// The first item holding that value: the item a scan keeping the first strictly
// smaller (larger) one ends at.
static int32_t first_of(const SAMPLE* s, int32_t value) {
  int32_t i = 0;
  while (i < s->count - 1 && s->items[i] != value) i++;
  return i;
}

int32_t sample_min_index(const SAMPLE* s) {
  if (!sample_ok(s)) {
    sample_error();
    return 0;
  }
  return first_of(s, sample_min(s));
}

int32_t sample_max_index(const SAMPLE* s) {
  if (!sample_ok(s)) {
    sample_error();
    return 0;
  }
  return first_of(s, sample_max(s));
}

void sample_normalize(SAMPLE* s, int32_t peak) {
  if (!sample_ok(s)) {
    sample_error();
    return;
  }
  int64_t lo = sample_min(s), hi = sample_max(s);
  if (lo < 0) lo = -lo;
  if (hi < 0) hi = -hi;
  const int64_t m = lo > hi ? lo : hi;
  if (m == 0) return;
  // peak * 2^32 as a multiplication: a left shift of a negative value is not portable
  // arithmetic in every tool's eyes, and the product is exact in 64 bits.
  const int64_t f = (static_cast<int64_t>(peak) * (int64_t{1} << 32)) / m;
  int32_t* const p = s->items;
  const int32_t count = s->count;
  for (int32_t i = 0; i < count; i++) {
    // |item * f| <= |peak| * 2^32 <= 2^63, one past int64 for peak = INT32_MIN. The low
    // 32 bits of the product shifted right by 32 are its bits 32..63, which a product
    // taken modulo 2^64 keeps.
    const uint64_t v = static_cast<uint64_t>(static_cast<int64_t>(p[i])) * static_cast<uint64_t>(f);
    p[i] = static_cast<int32_t>(static_cast<uint32_t>(v >> 32));
  }
}

void sample_rotate(SAMPLE* s, int32_t amount) {
  if (!sample_ok(s)) {
    sample_error();
    return;
  }
  const int32_t n = s->count;
  if (n == 0) return;
  int32_t a = amount % n;
  if (a < 0) a += n;  // a negative amount rotates the other way
  if (a == 0) return;
  int32_t* tmp = static_cast<int32_t*>(std::calloc(static_cast<size_t>(n), sizeof(int32_t)));
  if (!tmp) {
    sample_error();
    return;
  }
  std::memcpy(tmp + a, s->items, static_cast<size_t>(n - a) * sizeof(int32_t));
  std::memcpy(tmp, s->items + (n - a), static_cast<size_t>(a) * sizeof(int32_t));
  std::memcpy(s->items, tmp, static_cast<size_t>(n) * sizeof(int32_t));
  std::free(tmp);
}

void sample_copy_range(const SAMPLE* src, SAMPLE* dst, int32_t n, int32_t src_index, int32_t dst_index) {
  if (!sample_ok(src) || !sample_ok(dst) || src_index < 0 || dst_index < 0 ||
      static_cast<int64_t>(src_index) + n > src->count || static_cast<int64_t>(dst_index) + n > dst->count) {
    sample_error();
    return;
  }
  if (n <= 0) return;
  // memmove is overlap-safe in both directions, matching the backward copy for an
  // overlapping move to a higher index within one sample.
  std::memmove(dst->items + dst_index, src->items + src_index, static_cast<size_t>(n) * sizeof(int32_t));
}

// Puts the ends in index order and checks them; false when the ramp is refused.
static bool ramp_ends(SAMPLE* s, int32_t& first, int32_t& first_value, int32_t& last, int32_t& last_value) {
  if (!sample_ok(s)) {
    sample_error();
    return false;
  }
  if (first > last) {
    int32_t t = first;
    first = last;
    last = t;
    t = first_value;
    first_value = last_value;
    last_value = t;
  }
  if (first < 0 || last >= s->count) {
    sample_error();
    return false;
  }
  return true;
}

void sample_ramp_reference(SAMPLE* s, int32_t first, int32_t first_value, int32_t last, int32_t last_value) {
  if (!ramp_ends(s, first, first_value, last, last_value)) return;
  // 64-bit differences: exact for every pair of 32-bit values.
  const int64_t dx = static_cast<int64_t>(last) - first;
  int64_t d = static_cast<int64_t>(last_value) - first_value;
  const int64_t step = d > 0 ? 1 : (d < 0 ? -1 : 0);
  if (d < 0) d = -d;
  int64_t v = first_value;
  int32_t* p = s->items;
  if (dx > d) {
    int64_t e = dx >> 1;
    for (int32_t i = first; i <= last; i++) {
      p[i] = static_cast<int32_t>(v);
      e -= d;
      if (e <= 0) {
        e += dx;
        v += step;
      }
    }
  } else {
    int64_t e = d >> 1;
    for (int32_t i = first; i <= last; i++) {
      p[i] = static_cast<int32_t>(v);
      // Step the value while e > 0, each step taking dx off e: k steps at once.
      if (dx > 0 && e > 0) {
        const int64_t k = (e + dx - 1) / dx;
        v += k * step;
        e -= k * dx;
      }
      e += d;
    }
  }
}

void sample_ramp(SAMPLE* s, int32_t first, int32_t first_value, int32_t last, int32_t last_value) {
  if (!ramp_ends(s, first, first_value, last, last_value)) return;
  int32_t* const p = s->items;
  // Values wrap at 32 bits: the written items are the low 32 bits of the exact line,
  // which lies within the two end values.
  const uint32_t dx = static_cast<uint32_t>(last) - static_cast<uint32_t>(first);  // 0 .. INT32_MAX
  const int64_t diff = static_cast<int64_t>(last_value) - first_value;
  const uint64_t d = static_cast<uint64_t>(diff < 0 ? -diff : diff);
  const uint32_t step = diff > 0 ? 1u : (diff < 0 ? ~0u : 0u);
  uint32_t v = static_cast<uint32_t>(first_value);
  if (dx > d) {
    // The value moves by at most one per item; e stays within (-d, dx].
    const int32_t sdx = static_cast<int32_t>(dx), sd = static_cast<int32_t>(d);
    int32_t e = sdx >> 1;
    for (int32_t i = first; i <= last; i++) {
      p[i] = static_cast<int32_t>(v);
      e -= sd;
      if (e <= 0) {
        e += sdx;
        v += step;
      }
    }
    return;
  }
  p[first] = first_value;
  if (dx == 0) return;
  // Each item after the first advances the value by d / dx steps, or by one more when
  // the carried remainder f (the error term's shortfall, 0 <= f < dx) runs out. The
  // branch follows the line's regular pattern and predicts better than a select.
  const uint64_t e0 = d >> 1;
  const uint64_t k0 = (e0 + dx - 1) / dx;  // the steps after the first item
  v += static_cast<uint32_t>(k0) * step;
  uint32_t f = static_cast<uint32_t>(k0 * dx - e0);
  const uint32_t r = static_cast<uint32_t>(d % dx);
  const uint32_t small = static_cast<uint32_t>(d / dx) * step, big = small + step;
  for (int32_t i = first + 1; i <= last; i++) {
    p[i] = static_cast<int32_t>(v);
    if (f < r) {
      f += dx - r;
      v += big;
    } else {
      f -= r;
      v += small;
    }
  }
}
