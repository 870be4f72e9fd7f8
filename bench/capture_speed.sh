#!/usr/bin/env bash
# A full cycle of the capture tool without outputs, this build against another one
# (the build before a change), run in turn: CPU seconds of each, medians, and the
# median of the pairwise ratios. usage:
#   bash bench/capture_speed.sh BASE_TOOL [TOOL] [ROUNDS]
set -euo pipefail
base=$(readlink -f "$1")
tool=$(readlink -f "${2:-build/linux/zelt4027-capture}")
rounds=${3:-7}
source "$(dirname "$0")/paired.sh"

side_a() { cpu_seconds "$tool"; }
side_b() { cpu_seconds "$base"; }
run_pairs "$rounds"
echo "full cycle, CPU seconds (median of $rounds): this build $(median <"$dir/a"), base $(median <"$dir/b")"
echo "ratio this/base (median of pairs): $(median <"$dir/ratio") (target <= 0.50)"
