#!/usr/bin/env bash
# A full cycle of the capture tool without outputs, the WebAssembly build in Node against
# the native build, run in turn: wall-clock seconds of each (Node's start-up and the
# wasm compilation included), medians, the median of the pairwise ratios, and the same
# for CPU seconds. usage:
#   bash bench/wasm_speed.sh [NATIVE_TOOL] [WEB_TOOL] [ROUNDS]
# WEB_TOOL is the web preset's build/web/zelt4027-capture (the launcher of its .js).
set -euo pipefail
native=$(readlink -f "${1:-build/linux/zelt4027-capture}")
web=$(readlink -f "${2:-build/web/zelt4027-capture}")
rounds=${3:-7}
source "$(dirname "$0")/paired.sh"

run() {  # prints the wall seconds of the tool's full cycle, appends its CPU seconds to $dir/cpu-NAME
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%U %S' -o "$dir/t" "$2" --out "$dir/out" --quiet >/dev/null
  local end=$EPOCHREALTIME
  awk '{ printf "%.3f\n", $1 + $2 }' "$dir/t" >>"$dir/cpu-$1"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
side_a() { run web "$web"; }
side_b() { run native "$native"; }
run_pairs "$rounds"
# The warm-up runs are the first lines of the CPU files.
tail -n +2 "$dir/cpu-web" >"$dir/cw" && tail -n +2 "$dir/cpu-native" >"$dir/cn"
paste "$dir/cw" "$dir/cn" | awk '{ printf "%.4f\n", $1 / $2 }' >"$dir/cpu-ratio"
echo "full cycle, wall seconds (median of $rounds): web $(median <"$dir/a"), native $(median <"$dir/b")"
echo "ratio web/native (median of pairs): $(median <"$dir/ratio") (target <= 1.30)"
echo "CPU seconds: web $(median <"$dir/cw"), native $(median <"$dir/cn"), ratio $(median <"$dir/cpu-ratio")"
