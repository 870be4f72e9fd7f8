// The capture tool as a whole: wall time of one cycle without writing files (against
// the 83 s of virtual time a cycle lasts) and peak resident memory over one and three cycles.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "demo/parts.h"

namespace {

// The virtual seconds of a cycle's part frames at 50 frames a second (the fade-outs take none).
const double cycle_seconds = [] {
  int frames = 0;
  for (const PARTS_ENTRY& part : parts_table) frames += part.frames;
  return frames / 50.0;
}();
// Shown frames of a cycle after the start-up.
const int cycle_frames = parts_cycle_frames() - parts_startup_frames;

// ZELT_CAPTURE names the tool; otherwise it is the one of this build tree.
std::string capture_tool() {
  if (const char* env = std::getenv("ZELT_CAPTURE")) return env;
  return ZELT_CAPTURE_TOOL;
}

struct Run {
  bool ok;
  double seconds;
  double peak_mib;
};

Run run_capture(int frames) {
  const std::string tool = capture_tool();
  const std::string count = std::to_string(frames);
  char dir[] = "/tmp/zelt-bench-XXXXXX";
  if (!mkdtemp(dir)) return {false, 0, 0};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(tool.c_str(), tool.c_str(), "--frames", count.c_str(), "--out", dir, "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rmdir(dir);
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, seconds, usage.ru_maxrss / 1024.0};
}

void capture_cycle(benchmark::State& state) {
  Run run{};
  for (auto _ : state) {
    run = run_capture(parts_cycle_frames());
    if (!run.ok) {
      state.SkipWithError("zelt4027-capture failed (set ZELT_CAPTURE to its path)");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
  state.counters["times_real_time"] = cycle_seconds / run.seconds;
  state.counters["peak_mib"] = run.peak_mib;
}
BENCHMARK(capture_cycle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void capture_memory(benchmark::State& state) {
  Run one{}, three{};
  for (auto _ : state) {
    one = run_capture(parts_cycle_frames());
    three = run_capture(parts_cycle_frames() + 2 * cycle_frames);
    if (!one.ok || !three.ok) {
      state.SkipWithError("zelt4027-capture failed (set ZELT_CAPTURE to its path)");
      return;
    }
  }
  state.counters["peak_mib_1_cycle"] = one.peak_mib;
  state.counters["peak_mib_3_cycles"] = three.peak_mib;
  state.counters["growth_mib"] = three.peak_mib - one.peak_mib;
}
BENCHMARK(capture_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
