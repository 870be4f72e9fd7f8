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

# Shown frames of the first cycle: the start-up's title, a waveform and the sizes screen,
# then a frame of each part, counted from the first frame of its fade-out (the capture
# tool lists where each part begins).
declare -A pictures=([title]=1 [waveform]=40 [sizes]=98)
declare -A into_part=([A]=701 [B]=519 [C]=537 [D]=505 [E]=523)
while read -r name first _; do
  if [ -n "${into_part[$name]:-}" ]; then
    pictures[part-${name,,}]=$((first + into_part[$name]))
  fi
done < <("$capture" --list-parts)
last=0
for f in "${pictures[@]}"; do [ "$f" -gt "$last" ] && last=$f; done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$capture" --frames "$last" --out "$tmp" --save-frames --frame-format png --quiet
mkdir -p "$out"
for name in "${!pictures[@]}"; do
  cp "$(printf '%s/frame-%05d.png' "$tmp" "${pictures[$name]}")" "$out/$name.png"
  echo "$out/$name.png (frame ${pictures[$name]})"
done
