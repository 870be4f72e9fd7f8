#!/usr/bin/env bash
# A soundtrack past 4 GiB (RF64) needs only its own size free: 2 700 000 frames (about 4.06 GiB
# of sound) into a tmpfs of 4.25 GiB, where a second copy of the samples would not fit. Takes
# some minutes and 4.25 GiB of memory for the tmpfs; needs permission to mount one (root, or a
# user namespace).
# usage: bash bench/rf64_space.sh [PATH/TO/zelt4027-capture] [FRAMES]
# A run on a 15-core x86-64 machine (January 2027): exit code 0 after 267 s, a 4 356 853 406-byte
# RF64 file in the 4 563 402 752-byte tmpfs; the tool of the commit before in-place RF64
# stopped after 272 s with "No space left on device" and kept nothing.
set -euo pipefail
tool=$(readlink -f "${1:-build/linux/zelt4027-capture}")
frames=${2:-2700000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/disk"
export tool frames dir
unshare -m bash -c '
  set -euo pipefail
  mount -t tmpfs -o size=4352m tmpfs "$dir/disk"
  start=$(date +%s)
  rc=0
  "$tool" --frames "$frames" --wav "$dir/disk/huge.wav" --quiet || rc=$?
  echo "$frames frames: exit code $rc after $(($(date +%s) - start)) s"
  ls -l "$dir/disk"
  head -c 4 "$dir/disk/huge.wav" 2>/dev/null && echo
  df -B1 "$dir/disk" | tail -1
  exit $rc
'
