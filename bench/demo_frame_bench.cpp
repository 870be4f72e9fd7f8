// Frame times of each demo part, measured between the frames it shows, on the headless
// back end (virtual clock, so the frame pacing sleeps cost nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "demo/demo.h"
#include "demo/parts.h"
#include "demo/state.h"
#include "hosts/headless/headless.h"
#include "platform/winmain.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int max_shows = 4096;
Clock::time_point shows[max_shows];
int show_count = 0;
bool effects = false;

void on_frame(int, const uint32_t*, int, int, uint64_t) {
  if (show_count < max_shows) shows[show_count++] = Clock::now();
  // Part starts choose their own passes; the benchmark overrides them from the first
  // shown frame on, which precedes the frame loop.
  state_switches.glare_on = effects ? 1 : 0;
  state_switches.blur_on = effects ? 1 : 0;
}

const HEADLESS_LISTENER listener = {on_frame, nullptr, nullptr, nullptr, nullptr, nullptr};

void part_frames(benchmark::State& state, int part, bool with_effects) {
  std::vector<double> frame_ms;
  for (auto _ : state) {
    effects = with_effects;
    show_count = 0;
    parts_run(parts_table[part]);
    // The first 32 shows are the part's fade-out; each later interval is one frame.
    for (int i = 33; i < show_count; i++) {
      frame_ms.push_back(std::chrono::duration<double, std::milli>(shows[i] - shows[i - 1]).count());
    }
  }
  std::sort(frame_ms.begin(), frame_ms.end());
  if (frame_ms.empty()) {
    state.SkipWithError("the part showed no frames");
    return;
  }
  state.counters["frames"] = static_cast<double>(frame_ms.size());
  state.counters["median_ms"] = frame_ms[frame_ms.size() / 2];
  state.counters["p90_ms"] = frame_ms[frame_ms.size() * 9 / 10];
  state.counters["max_ms"] = frame_ms.back();
}

#define PART_BENCH(name, part)                                                                             \
  BENCHMARK_CAPTURE(part_frames, name##_plain, part, false)->Iterations(2)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(part_frames, name##_glare_blur, part, true)->Iterations(2)->Unit(benchmark::kMillisecond)

PART_BENCH(part_a, 0);
PART_BENCH(part_b, 1);
PART_BENCH(part_c, 2);
PART_BENCH(part_d, 3);
PART_BENCH(part_e, 4);

}  // namespace

int main(int argc, char** argv) {
  headless_start(&listener);
  winmain_register(nullptr);
  demo_startup();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
