#!/usr/bin/env bash
# Frames a second of the fast-forward against a recorded run, side by side: a capture
# from part E of the tenth cycle (42 166 frames fast-forwarded, one recorded) against
# a full first cycle (every frame rendered and shown), in turn; medians of both rates
# and of the pairwise ratios. usage: bash bench/forward_speed.sh [TOOL] [ROUNDS]
set -euo pipefail
tool=$(readlink -f "${1:-build/linux/zelt4027-capture}")
rounds=${2:-5}
source "$(dirname "$0")/paired.sh"
# From the part table: the length of a cycle, the first cycle's end, E10's first frame.
read -r cycle_end target < <("$tool" --list-parts |
  awk '{ end = $2 + $3 - 1; if ($1 != "startup") cycle += $3; if ($1 == "E") e = $2 } END { print end, e + 9 * cycle }')

rate() {  # frames per CPU second: FRAMES, then the tool's arguments
  local frames=$1
  shift
  awk -v f="$frames" -v s="$(cpu_seconds "$tool" "$@")" 'BEGIN { printf "%.0f\n", f / (s > 0.005 ? s : 0.005) }'
}
side_a() { rate "$target" --from "$target" --frames "$target"; }
side_b() { rate "$cycle_end"; }
run_pairs "$rounds"
echo "fast-forward to frame $target: $(median <"$dir/a") frames/s; recorded full cycle: $(median <"$dir/b") frames/s (medians of $rounds)"
echo "ratio (median of pairs): $(median <"$dir/ratio") (target >= 5)"
