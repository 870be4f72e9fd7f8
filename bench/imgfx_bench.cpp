// The per-frame image passes of compositing on a 256 x 256 screen, beside memcpy of
// the same 256 KiB, with each pass's time as a multiple of memcpy's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfx/img.h"
#include "gfx/imgfx.h"
#include "gfx/rgb888.h"

namespace {

// Source a holds a repeatable pseudo-random picture; b is the destination, or the picture that the
// in-place passes change. The struct owns both images and is used as a plain local: a default copy
// would share the pointers and free them twice.
struct Screens {
  IMG* a;
  IMG* b;
  Screens() : a(img_new()), b(img_new()) {
    img_resize(a, 256, 256);
    img_resize(b, 256, 256);
    uint32_t s = 1;
    // The unsigned state wraps at 32 bits, and the shift by 8 keeps its upper 24 bits, leaving the
    // pixel's top byte 0. From s = 1 the first state is 1015568748, so the first pixel is
    // 0x3C8859.
    for (int i = 0; i < 65536; i++) a->pixels[i] = (s = s * 1664525u + 1013904223u) >> 8;
  }
  ~Screens() {
    img_free(&a);
    img_free(&b);
  }
};

constexpr int64_t frame_bytes = 256 * 256 * 4;

// The baseline of the ratio table; PrintRatios looks it up by this function's name.
void BM_memcpy(benchmark::State& state) {
  Screens s;
  for (auto _ : state) {
    std::memcpy(s.b->pixels, s.a->pixels, frame_bytes);
    // Makes the compiler treat the written pixels as read, so it can't drop the work of an
    // iteration.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

void BM_glare3(benchmark::State& state) {
  Screens s;
  for (auto _ : state) {
    imgfx_glare(s.a, s.b, 3);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

void BM_blur(benchmark::State& state) {
  Screens s;
  for (auto _ : state) {
    imgfx_blur(s.a, s.b);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

void BM_copy(benchmark::State& state) {
  Screens s;
  for (auto _ : state) {
    img_copy(s.a, s.b);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

// Nothing resets b between iterations, so each one works on the result of the one before and the
// time covers the pass alone.
void BM_add_colour(benchmark::State& state) {
  Screens s;
  for (auto _ : state) {
    img_add_colour(s.b, 0x010203);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

void BM_sub_colour(benchmark::State& state) {
  Screens s;
  for (auto _ : state) {
    img_sub_colour(s.b, 0x010203);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

// The display's round trip: the screen into a 24-bit bitmap and back, row by row.
template <void (*Convert)(const uint32_t*, unsigned char*, int)>
void BM_to_bgr24(benchmark::State& state) {
  Screens s;
  std::vector<unsigned char> dib(256 * 256 * 3);
  for (auto _ : state) {
    // Rows go in bottom-up: row 0 lands at byte 255 * 768 = 195840, row 255 at 0. A row takes 256
    // * 3 = 768 bytes, a multiple of 4, so it needs no padding.
    for (int r = 0; r < 256; r++) Convert(s.a->pixels + r * 256, dib.data() + (255 - r) * 768, 256);
    benchmark::ClobberMemory();
  }
  // Counts the screen's 4 bytes a pixel, not the bitmap's 3, to keep the rates comparable with the
  // other passes.
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

template <void (*Convert)(const unsigned char*, uint32_t*, int)>
void BM_from_bgr24(benchmark::State& state) {
  Screens s;
  std::vector<unsigned char> dib(256 * 256 * 3);
  // Fills the bitmap before timing starts, as one run of 65536 pixels; the loop needs varied
  // bytes, not a particular row order.
  rgb_row_to_bgr24(s.a->pixels, dib.data(), 256 * 256);
  for (auto _ : state) {
    for (int r = 0; r < 256; r++) Convert(dib.data() + (255 - r) * 768, s.b->pixels + r * 256, 256);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

// A curtain of 256 shaded columns over the whole screen: the columns drawn a row at a
// time, against 256 vertical lines drawn one after another.
struct Curtain {
  uint32_t top[256], bottom[256];
  Curtain() {
    uint32_t s = 5;
    for (int x = 0; x < 256; x++) {
      top[x] = (s = s * 1664525u + 1013904223u) >> 8;
      bottom[x] = (s = s * 1664525u + 1013904223u) >> 8;
    }
  }
};

void BM_shade_columns(benchmark::State& state) {
  Screens s;
  Curtain c;
  for (auto _ : state) {
    imgfx_shade_columns(s.b, 0, 0, c.top, 255, c.bottom, 256);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

// Draws from the same end colours as BM_shade_columns, one call per column from row 0 to row 255,
// so the two ratios compare directly.
void BM_shade_lines(benchmark::State& state) {
  Screens s;
  Curtain c;
  for (auto _ : state) {
    for (int x = 0; x < 256; x++) imgfx_shade_line(s.b, x, 0, c.top[x], x, 255, c.bottom[x]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * frame_bytes);
}

// Several repetitions each; the ratios use each pass's fastest repetition.
BENCHMARK(BM_memcpy)->Repetitions(5);
BENCHMARK(BM_glare3)->Repetitions(5);
BENCHMARK(BM_blur)->Repetitions(5);
BENCHMARK(BM_copy)->Repetitions(5);
BENCHMARK(BM_add_colour)->Repetitions(5);
BENCHMARK(BM_sub_colour)->Repetitions(5);
BENCHMARK(BM_shade_columns)->Repetitions(5);
BENCHMARK(BM_shade_lines)->Repetitions(5);
// Name replaces the template spelling, which would otherwise become the key and label in the ratio
// table.
BENCHMARK(BM_to_bgr24<rgb_row_to_bgr24>)->Name("BM_to_bgr24")->Repetitions(5);
BENCHMARK(BM_to_bgr24<rgb_row_to_bgr24_reference>)->Name("BM_to_bgr24_reference")->Repetitions(5);
BENCHMARK(BM_from_bgr24<rgb_row_from_bgr24>)->Name("BM_from_bgr24")->Repetitions(5);
BENCHMARK(BM_from_bgr24<rgb_row_from_bgr24_reference>)->Name("BM_from_bgr24_reference")->Repetitions(5);

// Prints as usual and keeps each benchmark's fastest time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Aggregates must stay out: a standard deviation, for instance, could pass for the fastest
      // time.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      // The value is in the benchmark's own time unit. Ratios hold because all the registrations
      // here keep the default; a Unit() on just one would skew its ratio.
      const double t = r.GetAdjustedRealTime();
      auto it = times_.find(name);
      if (it == times_.end() || t < it->second) times_[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto base = times_.find("BM_memcpy");
    // Without a usable baseline, as when a filter leaves BM_memcpy out, no table is printed.
    if (base == times_.end() || base->second <= 0) return;
    std::printf(
        "\nFastest time as a multiple of memcpy's of the same %lld bytes (target for glare, blur, copy: <= 4):\n",
        static_cast<long long>(frame_bytes));
    // A pass at 30 us against 10 us for memcpy prints 3.00 x; BM_memcpy itself prints 1.00 x.
    for (const auto& [name, t] : times_) std::printf("  %-24s %6.2f x\n", name.c_str(), t / base->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Lives in main so that its times outlast the run and can be printed afterwards.
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
