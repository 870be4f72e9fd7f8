#!/usr/bin/env bash
# Peak resident memory of the capture tool with --wav over 5 000 and 100 000 frames: the
# soundtrack is streamed, so the two stay within 8 MiB of each other.
# usage: bash bench/capture_memory.sh [PATH/TO/zelt4027-capture]
set -euo pipefail
tool=$(readlink -f "${1:-build/linux/zelt4027-capture}")
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

peak_kib() {
  /usr/bin/time -f %M -o "$dir/peak" "$tool" --frames "$1" --out "$dir/out" --wav "$dir/track.wav" --quiet
  cat "$dir/peak"
}

small=$(peak_kib 5000)
small_wav=$(stat -c %s "$dir/track.wav")
large=$(peak_kib 100000)
large_wav=$(stat -c %s "$dir/track.wav")
echo "5000 frames: peak ${small} KiB, soundtrack $((small_wav / 1048576)) MiB"
echo "100000 frames: peak ${large} KiB, soundtrack $((large_wav / 1048576)) MiB"
echo "difference: $((large - small)) KiB (limit 8192 KiB)"
[ $((large - small)) -le 8192 ]
