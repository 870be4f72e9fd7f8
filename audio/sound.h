// SOUND: the waveform generators and fades the soundtrack is built from. Every
// generator overwrites a caller's SAMPLE in place over its whole count, at 44 100
// items per second, full scale +-32767 (-32768 for the square's low half).
#pragma once
#include <cstdint>
#include "core/info.h"

struct SAMPLE;

extern const INFO sound_info;
extern const unsigned char sound_debug;

// Items per second, and one cycle of the sine phase (15 fractional bits).
inline constexpr int32_t sound_rate = 44100;
inline constexpr int32_t sound_cycle = 1445068800;  // 44 100 * 32 768
// The highest frequency whose phase step stays within 32 bits.
inline constexpr int32_t sound_sine_max_hz = 21436;

// A sine of hz from phase 0, looked up in the shared one-cycle table. hz 0 gives
// silence; hz below 0 or above sound_sine_max_hz is refused (nothing written).
void sound_sine(SAMPLE* s, int32_t hz);
// As many whole square periods of hz as fit, from the first item; the items after
// the last whole period keep their values. A frequency without a period of at
// least 1/32 768 item (hz <= 0 or hz > sound_cycle) is refused (nothing written).
void sound_square(SAMPLE* s, int32_t hz);
// Sample-and-hold noise in -32768..-1 with about rate new values per second,
// filled from the last item to the first; one random_raw draw before the loop and
// one per new value.
void sound_noise(SAMPLE* s, int32_t rate);
// Multiplies by the integer ramp 32767..0 over the whole count, then shifts right by 15.
void sound_fade_out(SAMPLE* s);

// The shared one-cycle table of 44 100 items, built on first use and kept for the
// whole run; null only when memory ran out.
const SAMPLE* sound_sine_table();

void sound_error();
