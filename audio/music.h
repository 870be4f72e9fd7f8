// MUSIC: a bank of pattern sounds turned into random one-second variations.
// A variation picks one pattern, lays copies of it into the work buffer
// `variation` at even spacings, optionally fades and scales them, and rotates the
// whole second by a random offset. `output` is left to the caller.
#pragma once
#include <cstdint>
#include "core/info.h"

struct SAMPLE;
struct LIST;

struct MUSIC {
  int32_t step;       // restarts counted by music_step
  int32_t period;     // the caller varies at steps that are multiples of it; 300 on creation
  SAMPLE* output;     // the output second, 44 100 items (owned)
  LIST* patterns;     // SAMPLE* bank in order of addition (the list and patterns owned)
  SAMPLE* variation;  // the last variation, as long as output; null before the first (owned)
};

extern const INFO music_info;
extern const unsigned char music_debug;

// step 0, period 300, a silent 44 100-item output, an empty bank; null when memory runs out.
MUSIC* music_new();
// Frees the output, the work buffer, every pattern and the bank, then the record.
void music_free(MUSIC** owner);
// Appends a pattern to the bank, which owns it from then on.
void music_add_pattern(MUSIC* m, SAMPLE* pattern);
// Counts a restart once output and variation exist.
void music_step(MUSIC* m);

// The five kinds of variation. Each draws random_raw five times (shift, shift with
// fade) or six times (the repeats); an empty bank leaves the work buffer silent.
void music_vary_shift(MUSIC* m);
void music_vary_shift_fade(MUSIC* m);
void music_vary_repeat(MUSIC* m);
void music_vary_repeat_fade(MUSIC* m);
void music_vary_odd(MUSIC* m);

void music_error();
