#!/usr/bin/env bash
# PNG frames against PPM frames: the same run of the capture tool with --save-frames in each
# format, taken in turns (five pairs by default), medians and their ratio (target: at most 2).
# usage: bash bench/png_frames.sh [PATH/TO/zelt4027-capture] [FRAMES] [PAIRS]
set -euo pipefail
tool=$(readlink -f "${1:-build/linux/zelt4027-capture}")
frames=${2:-1000}
pairs=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

seconds() { # format
  rm -rf "$dir/out"
  local start end
  start=$(date +%s.%N)
  "$tool" --frames "$frames" --save-frames --frame-format "$1" --out "$dir/out" --quiet
  end=$(date +%s.%N)
  du -sk "$dir/out" | cut -f1 >"$dir/$1.kib"
  awk -v s="$start" -v e="$end" 'BEGIN {print e - s}'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for _ in $(seq "$pairs"); do
  seconds ppm >>"$dir/ppm"
  seconds png >>"$dir/png"
done
ppm=$(median <"$dir/ppm")
png=$(median <"$dir/png")
echo "$frames frames, median of $pairs: ppm $ppm s ($(cat "$dir/ppm.kib") KiB), png $png s ($(cat "$dir/png.kib") KiB)"
awk -v a="$png" -v b="$ppm" 'BEGIN {printf "png / ppm: %.2f (target at most 2)\n", a / b}'
