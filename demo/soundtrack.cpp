/*
 * Composes the pattern bank once at start-up, drawing each pattern as it is made, then builds a
 * new output second at each restart. soundtrack_vary leaves its result in the music record's
 * variation, and soundtrack_restart adds four of these into output and hands that to playback. The
 * build must come first, since a restart without a music record does nothing.
 */
#include "demo/soundtrack.h"

#include <cstdint>

#include "audio/music.h"
#include "audio/sam.h"
#include "audio/samdraw.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/bank.h"
#include "demo/state.h"
#include "platform/windpy.h"
#include "platform/winsnd.h"

namespace {

// The start-up waveform display: each new pattern drawn over the screen and shown.
SAM* shown_sam = nullptr;
SAMDRAW* shown_draw = nullptr;

void show_pattern(SAMPLE* p) {
  sam_set_sample(shown_sam, p);
  if (shown_draw) {
    shown_draw->sam = shown_sam;
    shown_draw->first = 0;
    // The last index is inclusive, so 100 samples give 0 to 99; a null pattern gives 0.
    shown_draw->last = p ? p->count - 1 : 0;
  }
  samdraw_draw(shown_draw);
  samdraw_draw_peaks(shown_draw);
  windpy_show(state_objects.display, state_objects.screen);
}

}  // namespace

void soundtrack_build() {
  state_objects.music = music_new();
  // With period 1, step % period is 0 at every step, so no call of soundtrack_vary is skipped for
  // its step.
  if (state_objects.music) state_objects.music->period = 1;
  shown_sam = sam_new();
  shown_draw = samdraw_new();
  if (shown_draw) {
    shown_draw->target = state_objects.screen;
    shown_draw->background = 0x000080;
    shown_draw->wave = 0xFFFFFF;
    shown_draw->marker = 0xF00000;
  }
  bank_compose(state_objects.music, show_pattern);

  // The display's helpers are not used again; the bank keeps the patterns.
  samdraw_free(&shown_draw);
  if (shown_sam) shown_sam->sample = nullptr;
  sam_free(&shown_sam);

  soundtrack_restart();
}

void soundtrack_restart() {
  MUSIC* music = state_objects.music;
  WINSND* playback = state_objects.playback;
  // Leaving before music_step means that the step count stands still while muted.
  if (state_switches.muted || !music) return;
  music_step(music);
  for (int i = 0; i < 4; i++) {
    soundtrack_vary();
    sample_add(music->output, music->variation);
  }
  // The divisor matches the four rounds above; change both together or the loudness changes.
  sample_div(music->output, 4);
  if (playback) {
    if (playback->queue && playback->queue->count < 4) list_push(playback->queue, music->output);
    winsnd_play_next(playback);
  }
}

void soundtrack_vary() {
  MUSIC* music = state_objects.music;
  if (!music || !state_objects.playback || state_switches.muted) return;
  // A period of 0 would divide by zero; it makes no variations.
  if (music->period == 0 || music->step % music->period != 0) return;
  // Values 0 to 3 pick one variation each and all others the plain repeat, about half the draws.
  switch (rnd() % 8) {
    case 0: music_vary_shift(music); break;
    case 1: music_vary_shift_fade(music); break;
    case 2: music_vary_odd(music); break;
    case 3: music_vary_repeat_fade(music); break;
    default: music_vary_repeat(music); break;
  }
}
