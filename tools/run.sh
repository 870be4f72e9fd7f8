#!/usr/bin/env bash
# Builds the Linux program (installing what is missing) and runs the demo in a window.
# Without a display, renders one full cycle headless instead and says where it put it:
# capture/zelt4027.mp4 (or, without ffmpeg, the frames) and capture/soundtrack.wav.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  exec build/linux/zelt4027 "$@"
fi
echo "No display: rendering one full cycle of the demo headless instead." >&2
mkdir -p capture
if command -v ffmpeg >/dev/null; then
  build/linux/zelt4027-capture --out capture --video capture/zelt4027.mp4 --wav capture/soundtrack.wav
  echo "Video of one cycle: $PWD/capture/zelt4027.mp4 (soundtrack: $PWD/capture/soundtrack.wav)" >&2
else
  build/linux/zelt4027-capture --out capture --save-frames --wav capture/soundtrack.wav
  echo "Frames of one cycle: $PWD/capture/frame-*.ppm (soundtrack: $PWD/capture/soundtrack.wav)" >&2
fi
