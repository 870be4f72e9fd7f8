#!/usr/bin/env bash
# A full cycle of the capture tool without outputs, this build against another one
# (the build before a change), run in turn: CPU seconds of each, medians, and the
# median of the pairwise ratios. usage:
#   bash bench/capture_speed.sh BASE_TOOL [TOOL] [ROUNDS]
set -euo pipefail
base=$(readlink -f "$1")
tool=$(readlink -f "${2:-build/linux/zelt4027-capture}")
rounds=${3:-7}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cpu() {  # user + system seconds of one full cycle
  /usr/bin/time -f '%U %S' -o "$dir/t" "$1" --out "$dir/out" --quiet
  awk '{ printf "%.3f\n", $1 + $2 }' "$dir/t"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cpu "$tool" >/dev/null  # warm-up
: >"$dir/new" && : >"$dir/old" && : >"$dir/ratio"
for ((i = 0; i < rounds; i++)); do
  n=$(cpu "$tool")
  o=$(cpu "$base")
  echo "$n" >>"$dir/new"
  echo "$o" >>"$dir/old"
  awk -v n="$n" -v o="$o" 'BEGIN { printf "%.4f\n", n / o }' >>"$dir/ratio"
done
echo "full cycle, CPU seconds (median of $rounds): this build $(median <"$dir/new"), base $(median <"$dir/old")"
echo "ratio this/base (median of pairs): $(median <"$dir/ratio") (target <= 0.70)"
