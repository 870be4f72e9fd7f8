#include "audio/sound.h"

#include <cmath>
#include <cstdio>

#include "core/random.h"
#include "core/sample.h"
#include "core/wrap.h"

const INFO sound_info = {{"SOUND   ", nullptr, info_author, "C       ", "CODE    "}};
const unsigned char sound_debug = 0;

void sound_error() {
  if (sound_debug) std::fputs("SOUND Error.\n", stdout);
}

namespace {

// pi/2 rounded to single precision, used as a double.
constexpr double quarter_turn = 1.5707963705062866;
static_assert(quarter_turn == static_cast<double>(static_cast<float>(1.5707963267948966)));

SAMPLE* sine_table = nullptr;
SAMPLE* fade_ramp = nullptr;  // the fade's ramp over fade_ramp->count items

SAMPLE* build_sine_table() {
  SAMPLE* t = sample_new();
  if (!t) return nullptr;
  sample_resize(t, sound_rate);
  if (t->count != sound_rate) {
    sample_free(&t);
    return nullptr;
  }
  int32_t* item = t->items;
  for (int32_t i = 0; i <= sound_rate / 4; ++i) {
    // Product and quotient in double; only the constant is single precision.
    const double angle = static_cast<double>(i) * quarter_turn / 11025.0;
    const int32_t v = static_cast<int32_t>(std::sin(angle) * 32767.0);
    item[i] = v;
    item[sound_rate / 2 - i] = v;
    item[sound_rate / 2 + i] = -v;
    if (i > 0) item[sound_rate - i] = -v;
  }
  return t;
}

}  // namespace

// Multiplies s by a ramp from 32767 at the first item to 0 at the last, then shifts
// every item right by 15; the products wrap at 32 bits. The ramp of the last length
// is kept: the bank fades many patterns of one length, several times each.
void sound_fade_out(SAMPLE* s) {
  if (!s || !s->items) {
    sound_error();
    return;
  }
  if (!fade_ramp || fade_ramp->count != s->count) {
    if (!fade_ramp) fade_ramp = sample_new();
    if (fade_ramp) sample_resize(fade_ramp, s->count);
    if (!fade_ramp || fade_ramp->count != s->count) {
      if (fade_ramp) sample_free(&fade_ramp);
      sound_error();
      return;
    }
    if (s->count > 0) sample_ramp(fade_ramp, 0, 32767, s->count - 1, 0);
  }
  // The product and the shift in one pass: wrap_mul(item, ramp) >> 15.
  int32_t* const item = s->items;
  const int32_t* const ramp = fade_ramp->items;
  const int32_t count = s->count;
  for (int32_t i = 0; i < count; ++i) item[i] = wrap_mul(item[i], ramp[i]) >> 15;
}

const SAMPLE* sound_sine_table() {
  if (!sine_table) sine_table = build_sine_table();
  return sine_table;
}

void sound_sine(SAMPLE* s, int32_t hz) {
  if (!s || !s->items || hz < 0 || hz > sound_sine_max_hz) {
    sound_error();
    return;
  }
  const SAMPLE* table = sound_sine_table();
  if (!table) {
    sound_error();
    return;
  }
  const int32_t* wave = table->items;
  const int32_t step = hz * 32768;  // at most 702 414 848
  int32_t p = 0;
  int32_t* item = s->items;
  for (int32_t i = 0; i < s->count; ++i) {
    item[i] = wave[p >> 15];
    p += step;  // below 2^31: p < sound_cycle before the step
    if (p >= sound_cycle) p -= sound_cycle;
  }
}

void sound_square(SAMPLE* s, int32_t hz) {
  if (!s || !s->items || hz <= 0) {
    sound_error();
    return;
  }
  // Period in 1/32 768 of an item; positions in 64 bits so any count fits.
  const int64_t period = sound_cycle / hz;
  if (period <= 0) {
    sound_error();
    return;
  }
  const int64_t periods = static_cast<int64_t>(s->count) * 32768 / period;
  const int64_t end = periods * period >> 15;  // items from here on are not written
  int32_t* item = s->items;
  int64_t b = 0;
  for (int64_t k = 0; k < periods; ++k) {
    const int64_t h = (b + period / 2) >> 15;
    const int64_t e = (b + period) >> 15;  // first item of the next period
    for (int64_t j = b >> 15; j < h; ++j) item[j] = 32767;
    if (h < end) item[h] = 0;
    for (int64_t j = h + 1; j <= e - 2; ++j) item[j] = -32768;
    // With a half period below two items this is the next period's first item:
    // rewritten by that period, or after the last one left untouched.
    const int64_t last = h + 1 > e - 1 ? h + 1 : e - 1;
    if (last < end) item[last] = 0;
    b += period;
  }
}

void sound_noise(SAMPLE* s, int32_t rate) {
  if (!s || !s->items) {
    sound_error();
    return;
  }
  int32_t v = (random_raw() & 0xFFFF) - 32768;
  int32_t c = 22050;
  int32_t* item = s->items;
  for (int32_t i = s->count - 1; i >= 0; --i) {
    c = wrap_sub(c, rate);
    if (c < 0) {
      v = (random_raw() & 0xFFFF) - 32768;
      c = wrap_add(c, 44100);
    }
    item[i] = v;
  }
}
