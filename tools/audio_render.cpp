// Renders the first pattern of each of the soundtrack's seven groups as a WAV file
// (44 100 Hz mono 16-bit, the low 16 bits of each item) and as a 256 x 256 waveform
// picture drawn the way start-up shows it, for listening and looking:
//   audio_render [DIR]   writes DIR/group-N.wav and DIR/group-N.ppm, N = 1..7,
//                        and prints a checksum of the whole bank
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sam.h"
#include "audio/samdraw.h"
#include "core/list.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/bank.h"
#include "gfx/img.h"
#include "gfx/pnm.h"
#include "hosts/files/wavfile.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  random_seed(273880913);
  MUSIC* music = music_new();
  bank_compose(music, nullptr);
  if (!music || music->patterns->count != 96) {
    std::fprintf(stderr, "audio_render: the bank does not hold 96 patterns\n");
    return 1;
  }
  SAMPLE** bank = reinterpret_cast<SAMPLE**>(music->patterns->items);
  IMG* screen = img_new();
  img_resize(screen, 256, 256);
  SAM* sam = sam_new();
  SAMDRAW* draw = samdraw_new();
  draw->target = screen;
  draw->background = 0x000080;
  draw->wave = 0xFFFFFF;
  draw->marker = 0xF00000;
  int status = 0;
  for (int g = 0; g < 7; ++g) {
    SAMPLE* p = bank[bank_group_first[g]];
    sam_set_sample(sam, p);
    draw->sam = sam;
    draw->first = 0;
    draw->last = p->count - 1;
    samdraw_draw(draw);
    samdraw_draw_peaks(draw);
    const std::string base = dir + "/group-" + std::to_string(g + 1);
    const std::vector<int16_t> pcm(p->items, p->items + p->count);
    WAVFILE wav;
    bool wav_written = wavfile_open(&wav, base + ".wav");
    if (wav_written) {
      wavfile_write(&wav, pcm.data(), pcm.size());  // a failed write fails the commit
      wav_written = wavfile_commit(&wav);
    }
    if (!wav_written || !img_write_ppm(screen, (base + ".ppm").c_str())) {
      std::fprintf(stderr, "audio_render: cannot write %s\n", base.c_str());
      status = 1;
    }
    std::printf("group %d: bank position %d, %d items, min %d, max %d\n", g + 1, bank_group_first[g], p->count,
                sample_min(p), sample_max(p));
  }
  // A checksum of every item of the bank, to compare builds.
  uint32_t fnv = 2166136261u;
  for (int32_t k = 0; k < music->patterns->count; ++k)
    for (int32_t i = 0; i < bank[k]->count; ++i) fnv = (fnv ^ static_cast<uint32_t>(bank[k]->items[i])) * 16777619u;
  std::printf("bank checksum %08x\n", static_cast<unsigned>(fnv));
  samdraw_free(&draw);
  sam->sample = nullptr;  // the bank owns the patterns
  sam_free(&sam);
  img_free(&screen);
  music_free(&music);
  return status;
}
