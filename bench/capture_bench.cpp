// The capture tool as a whole: wall time of one cycle without writing files (against
// the 83 s of virtual time a cycle lasts) and peak resident memory over one and three cycles.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Shown frames of the start-up and of one cycle (fade-outs included).
constexpr int startup_frames = 98;
constexpr int cycle_frames = 5 * 32 + 750 + 750 + 900 + 750 + 1000;
constexpr double cycle_seconds = (750 + 750 + 900 + 750 + 1000) / 50.0;

std::string capture_tool() {
  if (const char* env = std::getenv("ZELT_CAPTURE")) return env;
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  dir = dir.substr(0, dir.rfind('/'));
  for (const char* candidate :
       {"/../zelt4027-capture", "/../hosts/zelt4027-capture", "/../hosts/headless/zelt4027-capture"}) {
    const std::string path = dir + candidate;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "zelt4027-capture";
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
    run = run_capture(startup_frames + cycle_frames);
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
    one = run_capture(startup_frames + cycle_frames);
    three = run_capture(startup_frames + 3 * cycle_frames);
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
