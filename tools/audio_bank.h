// The soundtrack's 96-pattern bank, synthesized without a screen: for the audio
// render tool and the audio benchmark. Group g (0..6) starts at bank position
// audio_bank_first[g].
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/embedded.h"
#include "audio/sound.h"
#include "core/sample.h"

inline constexpr int audio_bank_first[7] = {0, 24, 36, 48, 60, 72, 84};

// The compiled-in note table: a count, then that many frequencies.
inline std::vector<int32_t> audio_bank_notes() {
  std::vector<int32_t> values;
  const char* p = reinterpret_cast<const char*>(asset_note_table_txt);
  const char* end = p + asset_note_table_txt_size;
  while (p < end) {
    char* next = nullptr;
    const long v = std::strtol(p, &next, 10);
    if (next == p) {
      ++p;
      continue;
    }
    values.push_back(static_cast<int32_t>(v));
    p = next;
  }
  if (values.empty()) return values;
  const size_t count = static_cast<size_t>(values[0]);
  values.erase(values.begin());
  if (values.size() > count) values.resize(count);
  return values;
}

// Every pattern in bank order, normalized and faded; the caller owns them.
inline std::vector<SAMPLE*> audio_bank_build(const std::vector<int32_t>& notes) {
  const int n = static_cast<int>(notes.size());
  auto note = [&](int k) { return notes[static_cast<size_t>(((k % n) + n) % n)]; };
  auto fades = [](SAMPLE* s, int times) {
    while (times-- > 0) sound_fade_out(s);
  };
  std::vector<SAMPLE*> bank;
  auto pattern = [](int32_t items) {
    SAMPLE* p = sample_new();
    sample_resize(p, items);
    return p;
  };
  auto finish = [&](SAMPLE* p, int32_t peak, int times) {
    sample_normalize(p, peak);
    fades(p, times);
    bank.push_back(p);
  };
  // One scratch sample for the whole bank, resized but never cleared: the square
  // waves made in it keep a tail of what it held before.
  SAMPLE* s = pattern(22050);
  auto add = [&](SAMPLE* p, void (*gen)(SAMPLE*, int32_t), int32_t hz, int shift, int times) {
    gen(s, hz);
    if (shift) sample_shift_right(s, shift);
    fades(s, times);
    sample_add(p, s);
  };

  for (int k = 0; k <= 23; ++k) {  // sine with two overtones
    SAMPLE* p = pattern(22050);
    sound_sine(p, note(k));
    add(p, sound_sine, 2 * note(k), 1, 0);
    add(p, sound_sine, 4 * note(k), 2, 0);
    finish(p, 32000 - 1200 * k, 1);
  }
  sample_resize(s, 22050);
  for (int k = 0; k <= 11; ++k) {  // decaying sine and hiss
    SAMPLE* p = pattern(22050);
    sound_sine(p, note(k));
    fades(p, 8);
    add(p, sound_noise, 16 * note(k), 0, 24);
    finish(p, 30000 - 200 * k, 1);
  }
  for (int k = 36; k <= 47; ++k) {  // square with four noises
    SAMPLE* p = pattern(22050);
    sound_square(p, note(k));
    sample_shift_right(p, 2);
    fades(p, 1);
    add(p, sound_noise, note(k) / 4, 4, 1);
    add(p, sound_noise, note(k) / 2, 2, 1);
    add(p, sound_noise, 4 * note(k), 0, 4);
    add(p, sound_noise, 8 * note(k), 0, 5);
    finish(p, 28000 - 400 * k, 5);
  }
  sample_resize(s, 11025);
  for (int k = 84; k <= 95; ++k) {  // high square in white noise
    SAMPLE* p = pattern(11025);
    sound_square(p, note(k));
    add(p, sound_noise, 44100, 0, 0);
    add(p, sound_noise, 22050, 0, 0);
    sample_shift_right(p, 2);
    finish(p, 8000 - 20 * k, 5);
  }
  sample_resize(s, 44100);
  for (int k = 12; k <= 23; ++k) {  // square with two octaves
    SAMPLE* p = pattern(44100);
    sound_square(p, note(k));
    add(p, sound_square, 2 * note(k), 0, 0);
    add(p, sound_square, 4 * note(k), 0, 0);
    finish(p, 12000 - 500 * k, 1);
  }
  sample_resize(s, 88200);
  for (int k = 24; k <= 35; ++k) {  // sine chord
    SAMPLE* p = pattern(88200);
    sound_sine(p, note(k));
    for (const int d : {4, 7, -5, -8, -12}) add(p, sound_sine, note(k + d), 0, 0);
    finish(p, 32000 - 400 * k, 1);
  }
  sample_resize(s, 44100);
  for (int k = 36; k <= 47; ++k) {  // square chord
    SAMPLE* p = pattern(44100);
    sound_square(p, note(k));
    for (const int d : {5, 9, -3, -7, -12}) add(p, sound_square, note(k + d), 0, 0);
    finish(p, 16000 - 300 * k, 1);
  }
  sample_free(&s);
  return bank;
}

inline void audio_bank_free(std::vector<SAMPLE*>& bank) {
  for (SAMPLE*& p : bank) sample_free(&p);
  bank.clear();
}
