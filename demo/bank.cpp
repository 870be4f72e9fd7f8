/*
 * Builds the bank by mixing: each group makes a wave in a new pattern, adds further waves made in
 * one shared scratch sample, and passes the result on to be levelled, faded and added to the
 * music. The scratch sample is set to the group's pattern length, because sample_add stops at the
 * shorter of the two. The note table has to be read first, since note gives 0 while it is empty.
 * Reordering the groups or changing their sizes would break the positions in bank_group_first.
 */
#include "demo/bank.h"

#include <cstdint>
#include <initializer_list>

#include "assets/embedded.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "core/sample.h"

namespace {

// The note table: a count, then that many frequencies in hertz.
int32_t note_count = 0;
int32_t notes[128];

// Reads the compiled-in note table (decimal numbers separated by white space).
void read_note_table() {
  const unsigned char* p = asset_note_table_txt;
  const unsigned char* end = p + asset_note_table_txt_size;
  int32_t values[129];
  int n = 0;
  while (p < end && n < 129) {
    if (*p >= '0' && *p <= '9') {
      int32_t v = 0;
      while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
      values[n++] = v;
    } else {
      p++;
    }
  }
  note_count = 0;
  if (n == 0) return;
  // The first number is checked against what follows: for the text 3 110 220, n is 3, so the count
  // of 3 is cut to the 2 notes present.
  int32_t count = values[0];
  if (count > n - 1) count = n - 1;
  if (count > 128) count = 128;
  for (int i = 0; i < count; i++) notes[i] = values[i + 1];
  note_count = count;
}

// Entry k of the note table, k taken modulo the count.
int32_t note(int k) {
  if (note_count <= 0) return 0;
  // The remainder takes the sign of k: with 96 notes, -1 stays -1 and is raised to 95.
  int i = k % note_count;
  if (i < 0) i += note_count;
  return notes[i];
}

void fade(SAMPLE* s, int times) {
  for (int i = 0; i < times; i++) sound_fade_out(s);
}

SAMPLE* new_pattern(int32_t items) {
  SAMPLE* p = sample_new();
  sample_resize(p, items);
  return p;
}

// Normalizes and fades a finished pattern, hands it to the bank and shows it.
void add(MUSIC* music, void (*shown)(SAMPLE*), SAMPLE* p, int32_t peak, int fades) {
  // Levelling comes first, so the fades act on the wave at its set peak.
  sample_normalize(p, peak);
  fade(p, fades);
  music_add_pattern(music, p);
  if (shown) shown(p);
}

}  // namespace

void bank_compose(MUSIC* music, void (*shown)(SAMPLE* pattern)) {
  read_note_table();
  // One scratch sample for the whole bank, resized but never cleared: the square
  // waves made in it keep a tail of what it held before.
  SAMPLE* s = sample_new();
  sample_resize(s, 22050);

  for (int k = 0; k <= 23; k++) {
    const int32_t f = note(k);
    SAMPLE* p = new_pattern(22050);
    sound_sine(p, f);
    sound_sine(s, 2 * f);
    // The shifts halve the wave at 2 * f and quarter the one at 4 * f before they are mixed in.
    sample_shift_right(s, 1);
    sample_add(p, s);
    sound_sine(s, 4 * f);
    sample_shift_right(s, 2);
    sample_add(p, s);
    add(music, shown, p, 32000 - 1200 * k, 1);
  }

  sample_resize(s, 22050);
  for (int k = 0; k <= 11; k++) {
    const int32_t f = note(k);
    SAMPLE* p = new_pattern(22050);
    sound_sine(p, f);
    fade(p, 8);
    sound_noise(s, 16 * f);
    fade(s, 24);
    sample_add(p, s);
    add(music, shown, p, 30000 - 200 * k, 1);
  }

  // k is the note number, not the place in the group, so the peaks run from 28000 - 400 * 36 =
  // 13600 down to 9200.
  for (int k = 36; k <= 47; k++) {
    const int32_t f = note(k);
    SAMPLE* p = new_pattern(22050);
    sound_square(p, f);
    sample_shift_right(p, 2);
    fade(p, 1);
    sound_noise(s, f / 4);
    sample_shift_right(s, 4);
    fade(s, 1);
    sample_add(p, s);
    sound_noise(s, f / 2);
    sample_shift_right(s, 2);
    fade(s, 1);
    sample_add(p, s);
    sound_noise(s, 4 * f);
    fade(s, 4);
    sample_add(p, s);
    sound_noise(s, 8 * f);
    fade(s, 5);
    sample_add(p, s);
    add(music, shown, p, 28000 - 400 * k, 5);
  }

  sample_resize(s, 11025);
  for (int k = 84; k <= 95; k++) {
    const int32_t f = note(k);
    SAMPLE* p = new_pattern(11025);
    sound_square(p, f);
    sound_noise(s, 44100);
    sample_add(p, s);
    sound_noise(s, 22050);
    sample_add(p, s);
    sample_shift_right(p, 2);
    add(music, shown, p, 8000 - 20 * k, 5);
  }

  // The capacity is 22050 here, so this allocates anew: the 11025 counted items are copied and the
  // rest begin as zeros.
  sample_resize(s, 44100);
  for (int k = 12; k <= 23; k++) {
    const int32_t f = note(k);
    SAMPLE* p = new_pattern(44100);
    sound_square(p, f);
    sound_square(s, 2 * f);
    sample_add(p, s);
    sound_square(s, 4 * f);
    sample_add(p, s);
    add(music, shown, p, 12000 - 500 * k, 1);
  }

  sample_resize(s, 88200);
  for (int k = 24; k <= 35; k++) {
    SAMPLE* p = new_pattern(88200);
    sound_sine(p, note(k));
    // The offsets are places in the note table relative to k; the lowest one reached is 24 - 12 =
    // 12.
    for (int d : {4, 7, -5, -8, -12}) {
      sound_sine(s, note(k + d));
      sample_add(p, s);
    }
    add(music, shown, p, 32000 - 400 * k, 1);
  }

  sample_resize(s, 44100);
  for (int k = 36; k <= 47; k++) {
    SAMPLE* p = new_pattern(44100);
    sound_square(p, note(k));
    for (int d : {5, 9, -3, -7, -12}) {
      sound_square(s, note(k + d));
      sample_add(p, s);
    }
    add(music, shown, p, 16000 - 300 * k, 1);
  }

  sample_free(&s);
}
