#!/usr/bin/env bash
# Frames a second of the fast-forward against a recorded run, side by side: a capture
# from part E of the tenth cycle (42 166 frames fast-forwarded, one recorded) against
# a full first cycle (every frame rendered and shown), in turn; medians of both rates
# and of the pairwise ratios. usage: bash bench/forward_speed.sh [TOOL] [ROUNDS]
set -euo pipefail
tool=$(readlink -f "${1:-build/linux/zelt4027-capture}")
rounds=${2:-5}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# From the part table: the length of a cycle, the first cycle's end, E10's first frame.
read -r cycle_end target < <("$tool" --list-parts |
  awk '{ end = $2 + $3 - 1; if ($1 != "startup") cycle += $3; if ($1 == "E") e = $2 } END { print end, e + 9 * cycle }')

rate() {  # frames per CPU second of a run of $1 frames; the rest are the tool's arguments
  local frames=$1
  shift
  /usr/bin/time -f '%U %S' -o "$dir/t" "$tool" --out "$dir/out" --quiet "$@"
  awk -v f="$frames" '{ s = $1 + $2; printf "%.0f\n", f / (s > 0.005 ? s : 0.005) }' "$dir/t"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

rate "$cycle_end" >/dev/null  # warm-up
: >"$dir/ff" && : >"$dir/rec" && : >"$dir/ratio"
for ((i = 0; i < rounds; i++)); do
  f=$(rate "$target" --from "$target" --frames "$target")
  r=$(rate "$cycle_end")
  echo "$f" >>"$dir/ff"
  echo "$r" >>"$dir/rec"
  awk -v f="$f" -v r="$r" 'BEGIN { printf "%.2f\n", f / r }' >>"$dir/ratio"
done
echo "fast-forward to frame $target: $(median <"$dir/ff") frames/s; recorded full cycle: $(median <"$dir/rec") frames/s (medians of $rounds)"
echo "ratio (median of pairs): $(median <"$dir/ratio") (target >= 5)"
