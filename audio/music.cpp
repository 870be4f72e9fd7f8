/*
 * Lays random variations of a pattern bank into one work buffer that is reused between calls. The
 * five public wrappers all go through vary, which creates the buffer on first use and clears it
 * each time. Because music_step does not count until that buffer exists, a variation has to come
 * before the first step.
 */
#include "audio/music.h"

#include <cstdio>
#include <new>

#include "audio/sound.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "core/wrap.h"

const INFO music_info = {{"MUSIC   ", nullptr, info_author, "C       ", "CODE    "}};
const unsigned char music_debug = 0;

void music_error() {
  if (music_debug) std::fputs("MUSIC ERROR\n", stdout);
}

MUSIC* music_new() {
  MUSIC* m = new (std::nothrow) MUSIC{};
  if (!m) {
    music_error();
    return nullptr;
  }
  m->period = 300;
  m->output = sample_new();
  m->patterns = list_new();
  if (m->output) sample_resize(m->output, 44100);
  // The resize is judged by the count it leaves; a shortfall undoes the whole record.
  if (!m->output || m->output->count != 44100 || !m->patterns) {
    sample_free(&m->output);
    if (m->patterns) list_free(&m->patterns);
    delete m;
    music_error();
    return nullptr;
  }
  return m;
}

void music_free(MUSIC** owner) {
  if (!owner || !*owner) {
    music_error();
    return;
  }
  MUSIC* m = *owner;
  if (m->output) sample_free(&m->output);
  if (m->variation) sample_free(&m->variation);
  if (m->patterns) {
    while (m->patterns->count > 0) {
      SAMPLE* p = static_cast<SAMPLE*>(list_pop(m->patterns));
      if (p) sample_free(&p);
    }
    list_free(&m->patterns);
  }
  delete m;
  *owner = nullptr;
}

void music_add_pattern(MUSIC* m, SAMPLE* pattern) {
  if (!m || !m->patterns || !pattern) return;
  list_push(m->patterns, pattern);
}

void music_step(MUSIC* m) {
  if (!m || !m->output || !m->variation) return;
  m->step = wrap_add(m->step, 1);
}

namespace {

enum class Kind { shift, shift_fade, repeat, repeat_fade, odd };

void vary(MUSIC* m, Kind kind) {
  if (!m || !m->output || !m->patterns) return;
  const int32_t n = m->output->count;

  // The work buffer: one silent second.
  if (!m->variation) {
    m->variation = sample_new();
    if (!m->variation) {
      music_error();
      return;
    }
  }
  SAMPLE* v = m->variation;
  if (v->count != n) sample_resize(v, n);
  if (v->count != n) {
    music_error();
    return;
  }
  sample_clear(v);

  // The draws, in this order, whether or not the bank holds a pattern.
  const int32_t patterns = m->patterns->count;
  const int32_t pick = random_raw();
  const int32_t b1 = random_raw() & 1;
  const int32_t b2 = random_raw() & 1;
  const int32_t b3 = random_raw() & 1;
  const int32_t b4 = random_raw() & 1;
  const bool repeats = kind == Kind::repeat || kind == Kind::repeat_fade || kind == Kind::odd;
  const int32_t c = repeats ? random_raw() % 4 : 0;
  // With n = 44100 the parts are 22050, 11025, 5512 and 2756, at most 41343 together, so the
  // offset stays below n.
  const int32_t offset = b1 * (n >> 1) + b2 * (n >> 2) + b3 * (n >> 3) + b4 * (n >> 4);

  // Leaves the buffer silent instead of holding the previous variation, and keeps the modulo below
  // from dividing by zero.
  if (patterns <= 0) return;
  const SAMPLE* p = static_cast<const SAMPLE*>(list_get(m->patterns, pick % patterns));
  if (!p) return;

  switch (kind) {
    case Kind::shift: sample_add(v, p); break;
    case Kind::shift_fade:
      sample_add(v, p);
      sound_fade_out(v);
      break;
    case Kind::repeat:
    case Kind::repeat_fade:
    case Kind::odd: {
      static constexpr int32_t odd_copies[4] = {5, 1, 3, 7};
      // With n = 44100 and c = 2, a repeat lays four copies 11025 items apart; the odd kind with c
      // = 0 lays five, 44100 / 6 = 7350 apart.
      const int32_t copies = kind == Kind::odd ? odd_copies[c] : 1 << c;
      const int32_t spacing = kind == Kind::odd ? n / (copies + 1) : n / copies;
      // Turning the buffer after each addition is what spreads the copies. In repeat_fade the fade
      // covers the whole sum, so earlier copies are faded again on each pass.
      for (int32_t i = 0; i < copies; ++i) {
        sample_add(v, p);
        if (kind == Kind::repeat_fade) sound_fade_out(v);
        sample_rotate(v, spacing);
      }
      // Scales by (4 - c) / 4: full level at c = 0, a quarter at c = 3.
      sample_mul(v, 4 - c);
      sample_shift_right(v, 2);
      break;
    }
  }
  sample_rotate(v, offset);
}

}  // namespace

void music_vary_shift(MUSIC* m) { vary(m, Kind::shift); }
void music_vary_shift_fade(MUSIC* m) { vary(m, Kind::shift_fade); }
void music_vary_repeat(MUSIC* m) { vary(m, Kind::repeat); }
void music_vary_repeat_fade(MUSIC* m) { vary(m, Kind::repeat_fade); }
void music_vary_odd(MUSIC* m) { vary(m, Kind::odd); }
