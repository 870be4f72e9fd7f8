/*
 * Keeps one second of 16-bit sound looping from a WAV image in memory. winsnd_new fills the image
 * with noise and starts it; winsnd_play_next takes one sample off the queue and, if its length is
 * right, writes it over the image and restarts the loop. The player reads the image while it
 * sounds, so playback is stopped before the image is changed or freed.
 */
#include "platform/winsnd.h"

#include <cstdio>
#include <cstdlib>

#include "audio/sam.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "platform/win32.h"

const unsigned char winsnd_debug = 0;

namespace {

constexpr DWORD loop_flags = SND_ASYNC | SND_MEMORY | SND_LOOP;

void stop() { PlaySoundA(nullptr, nullptr, 0); }

void play(const WINSND* sound, DWORD flags) {
  PlaySoundA(reinterpret_cast<LPCSTR>(sound->image), GetModuleHandleA("ZELT4027"), flags);
}

// Takes the first queued sample; true when it is one second long, the playing sound has
// been stopped and the sample copied into the image.
bool take_next(WINSND* sound) {
  if (!sound) return false;
  if (!sound->queue) {
    sound->queue = list_new();
    return false;
  }
  if (sound->queue->count <= 0) return false;
  // The sample leaves the queue before it is checked, so one of the wrong length is dropped and
  // the old sound plays on.
  sound->current = static_cast<SAMPLE*>(list_get(sound->queue, 0));
  list_remove(sound->queue, 0);
  const SAMPLE* s = sound->current;
  if (!s || !s->items || s->count != sound->samples) return false;
  stop();
  for (int32_t i = 0; i < sound->samples; ++i) sam_wav_set(sound->image, i, s->items[i]);
  sound->position = 0;
  return true;
}

}  // namespace

void winsnd_error() {
  if (winsnd_debug) std::fputs("WINSND error\n", stdout);
}

WINSND* winsnd_new() {
  WINSND* sound = static_cast<WINSND*>(std::calloc(1, sizeof(WINSND)));
  if (!sound) {
    winsnd_error();
    return nullptr;
  }
  sound->rate = sam_wav_rate;
  sound->bits = 16;
  sound->sign = 's';
  sound->byte_order = 'l';
  sound->queue = list_new();
  sound->samples = sam_wav_samples;
  sound->image = static_cast<unsigned char*>(std::calloc(sam_wav_header_size + 2 * sound->samples, 1));
  if (!sound->queue || !sound->image) {
    winsnd_error();
    list_free(&sound->queue);
    std::free(sound->image);
    std::free(sound);
    return nullptr;
  }
  // The mask gives 0 to 511, so the noise runs from -255 to 256, faint beside a 16-bit peak of
  // 32767.
  for (int32_t i = 0; i < sound->samples; ++i) sam_wav_set(sound->image, i, (rnd() & 0x1FF) - 255);
  sam_wav_header(sound->image);
  stop();
  play(sound, loop_flags);
  return sound;
}

bool winsnd_play_next(WINSND* sound) {
  if (!take_next(sound)) return false;
  play(sound, loop_flags);
  return true;
}

void winsnd_free(WINSND** owner) {
  if (!owner || !*owner) {
    winsnd_error();
    return;
  }
  stop();
  std::free((*owner)->image);
  if ((*owner)->queue) list_free(&(*owner)->queue);
  std::free(*owner);
  *owner = nullptr;
}
