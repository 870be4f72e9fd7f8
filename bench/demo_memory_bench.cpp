// Resident memory of the demo itself over three cycles, on a host that records nothing
// (the capture tool keeps every sound it was handed, which grows with the run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "demo/demo.h"
#include "demo/parts.h"
#include "platform/winmain.h"
#include "winapi/host.h"

namespace {

// Peak and current resident set of this process, in KiB.
void resident(long* peak, long* current) {
  *peak = *current = 0;
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) std::sscanf(line + 6, "%ld", peak);
    if (std::strncmp(line, "VmRSS:", 6) == 0) std::sscanf(line + 6, "%ld", current);
  }
  std::fclose(f);
}

void demo_cycles(benchmark::State& state) {
  long peak[4] = {}, current[4] = {};
  for (auto _ : state) {
    winapi_start(nullptr);  // the silent host
    winmain_register(nullptr);
    demo_startup();
    resident(&peak[0], &current[0]);
    for (int cycle = 1; cycle <= 3; cycle++) {
      for (const PARTS_ENTRY& part : parts_table) parts_run(part);
      resident(&peak[cycle], &current[cycle]);
    }
  }
  state.counters["peak_mib_startup"] = peak[0] / 1024.0;
  state.counters["peak_mib_cycle1"] = peak[1] / 1024.0;
  state.counters["peak_mib_cycle3"] = peak[3] / 1024.0;
  state.counters["growth_kib_1_to_3"] = static_cast<double>(peak[3] - peak[1]);
  state.counters["rss_growth_kib_1_to_3"] = static_cast<double>(current[3] - current[1]);
}
BENCHMARK(demo_cycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
