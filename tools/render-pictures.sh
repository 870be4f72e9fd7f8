#!/usr/bin/env bash
# Renders one picture of each demo part (and of the two title screens) with the capture
# tool and writes them as PNG into docs/ (or the folder given as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs}"
capture=build/linux/zelt4027-capture
if [ ! -x "$capture" ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j "$(nproc)" --target zelt4027-capture
fi
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

# Shown frames of the first cycle: 1 title, 2-97 waveforms, 98 sizes screen, then each
# part's 32-frame fade-out followed by its frames.
declare -A pictures=(
  [title]=1 [waveform]=40 [sizes]=98
  [part-a]=800 [part-b]=1400 [part-c]=2200 [part-d]=3100 [part-e]=3900
)
last=0
for f in "${pictures[@]}"; do [ "$f" -gt "$last" ] && last=$f; done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$capture" --frames "$last" --out "$tmp" --save-frames --quiet
mkdir -p "$out"
for name in "${!pictures[@]}"; do
  frame=$(printf '%s/frame-%05d.ppm' "$tmp" "${pictures[$name]}")
  convert "$frame" "$out/$name.png"
  echo "$out/$name.png (frame ${pictures[$name]})"
done
