#!/usr/bin/env bash
# Builds the Linux program (installing what is missing) and runs the demo. Without a
# display, renders one full cycle with the capture tool to capture/zelt4027.mp4 instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/linux/zelt4027 "$@"
fi
echo "No display: rendering one full cycle of the demo headless instead." >&2
mkdir -p capture
if command -v ffmpeg >/dev/null; then
  build/linux/zelt4027-capture --out capture --video capture/zelt4027.mp4 --wav capture/soundtrack.wav "$@"
  echo "Video: $PWD/capture/zelt4027.mp4 (soundtrack: $PWD/capture/soundtrack.wav)" >&2
else
  build/linux/zelt4027-capture --out capture --save-frames --wav capture/soundtrack.wav "$@"
  echo "Frames: $PWD/capture/frame-*.ppm (soundtrack: $PWD/capture/soundtrack.wav)" >&2
fi
