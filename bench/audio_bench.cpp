// Start-up synthesis of the 96-pattern bank, one music restart, and the fade that
// dominates the bank's cost.
#include <benchmark/benchmark.h>

#include "audio/music.h"
#include "audio/sound.h"
#include "core/random.h"
#include "core/sample.h"
#include "demo/bank.h"

namespace {

void BM_AudioBank(benchmark::State& state) {
  sound_sine_table();  // built once per run; not part of each bank
  for (auto _ : state) {
    state.PauseTiming();
    random_seed(273880913);
    MUSIC* m = music_new();
    state.ResumeTiming();
    bank_compose(m, nullptr);
    benchmark::DoNotOptimize(m->patterns);
    state.PauseTiming();
    music_free(&m);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AudioBank)->Unit(benchmark::kMillisecond);

// A music restart: four random variations summed into the output second.
void BM_AudioRestart(benchmark::State& state) {
  random_seed(273880913);
  MUSIC* m = music_new();
  bank_compose(m, nullptr);
  void (*const kinds[8])(MUSIC*) = {music_vary_shift,  music_vary_shift_fade, music_vary_odd,    music_vary_repeat_fade,
                                    music_vary_repeat, music_vary_repeat,     music_vary_repeat, music_vary_repeat};
  for (auto _ : state) {
    music_step(m);
    for (int i = 0; i < 4; ++i) {
      kinds[rnd() % 8](m);
      sample_add(m->output, m->variation);
    }
    sample_div(m->output, 4);
    benchmark::DoNotOptimize(m->output->items);
  }
  music_free(&m);
}
BENCHMARK(BM_AudioRestart)->Unit(benchmark::kMillisecond);

void BM_AudioFadeOut(benchmark::State& state) {
  SAMPLE* s = sample_new();
  sample_resize(s, static_cast<int32_t>(state.range(0)));
  sound_sine(s, 440);
  for (auto _ : state) {
    sound_fade_out(s);
    benchmark::DoNotOptimize(s->items);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  sample_free(&s);
}
BENCHMARK(BM_AudioFadeOut)->Arg(22050)->Arg(88200);

}  // namespace

BENCHMARK_MAIN();
