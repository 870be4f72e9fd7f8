#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, builds
# ZELT4027.exe (windows preset), fuzzes the two readers for a bounded time, then
# builds and tests the linux preset, the capture tool cross-built for aarch64 and s390x
# (under qemu-user), the release (built twice and compared), the web page (web preset, in
# Chromium and Firefox ESR, each with a PulseAudio null sink) and the linux-asan preset.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/install-deps.sh test

# The sources stay as clang-format writes them.
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

cmake --preset windows -DZELT_WERROR=ON >/dev/null
cmake --build --preset windows -j "$jobs"
exe=""
[ -f build/windows/ZELT4027.exe ] && exe="$PWD/build/windows/ZELT4027.exe"

# Bounded fuzzing of the 2D text reader and the PNM reader (clang, libFuzzer,
# ASan + UBSan). Any crash, hang, leak or sanitizer report fails the run.
fuzz_seconds=${ZELT_FUZZ_SECONDS:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for target in obj2d pnm; do
  corpus="build/fuzz/corpus-$target"
  mkdir -p "$corpus"
  cp tests/fuzz/seeds/"$target"/* "$corpus"/
  if [ "$target" = obj2d ]; then
    cp assets/*.2d "$corpus"/ 2>/dev/null || true
  else
    cp assets/*.pbm assets/*.pgm assets/*.ppm "$corpus"/ 2>/dev/null || true
  fi
  log="build/fuzz/fuzz-$target.log"
  if ! ./build/fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$fuzz_seconds" -timeout=10 -max_len=8192 \
    -rss_limit_mb=2048 -artifact_prefix=build/fuzz/ -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzzing $target found a fault (see above)" >&2
    exit 1
  fi
  echo "fuzz_$target: $(grep -m1 -o 'number_of_executed_units: [0-9]*' "$log" | cut -d' ' -f2) runs, no fault"
done

cmake --preset linux -DZELT_WERROR=ON -DZELT_WINDOWS_EXE="$exe" >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux

# The capture tool cross-built for 64-bit ARM and for big-endian IBM Z, run under qemu-user
# with the cross sysroot, against the golden table.
for cpu in aarch64 s390x; do
  cmake --preset "$cpu" -DZELT_WERROR=ON >/dev/null
  cmake --build --preset "$cpu" -j "$jobs"
  run="$PWD/build/$cpu/capture-under-qemu"
  printf '#!/bin/sh\nexec qemu-%s -L /usr/%s-linux-gnu "%s" "$@"\n' "$cpu" "$cpu" "$PWD/build/$cpu/zelt4027-capture" >"$run"
  chmod +x "$run"
  ZELT_CAPTURE="$run" ZELT_E2E="$PWD/tests/e2e" ZELT_WORK="$PWD/build/$cpu/golden" bash tests/e2e/golden_test.sh
done

# A release, made twice in fresh clones at different paths, gives the same bytes.
bash tools/release-check.sh

# The web page in each engine and the capture tool for Node, against the native capture
# tool's frames and sounds and the golden table; one browser at a time keeps the frame-rate
# test fair.
cmake --preset web -DZELT_WERROR=ON >/dev/null
cmake --build --preset web -j "$jobs"
ZELT_CAPTURE="$PWD/build/web/zelt4027-capture" ZELT_E2E="$PWD/tests/e2e" ZELT_WORK="$PWD/build/web/golden" \
  bash tests/e2e/golden_test.sh
for engine in chromium firefox webkit; do
  (cd tests/web && ZELT_BROWSER=$engine ZELT_CAPTURE="$PWD/../../build/linux/zelt4027-capture" \
    timeout 900 node --test --test-concurrency=1 --test-timeout=300000)
done

cmake --preset linux-asan -DZELT_WERROR=ON >/dev/null
cmake --build --preset linux-asan -j "$jobs"
ctest --preset linux-asan
