// SINE: the fixed table of 1024 signed 16-bit sine values, one full turn.
// Sine of phase p: sine_table[p & sine_mask]; cosine: sine_table[(p + 256) & sine_mask].
#pragma once
#include <cstdint>
#include "core/info.h"

extern const INFO sine_info;
extern const unsigned char sine_debug;

inline constexpr int32_t sine_mask = 1023;
inline constexpr int32_t sine_length = 1024;
extern const int16_t sine_table[1024];

void sine_error();
