#!/usr/bin/env bash
# Builds the Linux programs (installing only what watching needs) and runs the demo in a
# window, with this script's arguments (see zelt4027 --help).
# Without a display, renders the demo headless instead, and the capture tool says where it
# put it: capture/zelt4027.mp4 (or, without ffmpeg, the frames) and capture/soundtrack.wav.
# The window's options that apply are passed on (--start AT as --from AT: from there to the
# end of its cycle; --scale N as the video's --video-scale N; --no-sound: no soundtrack
# file); it says which it cannot honour. --help and --version are answered as the window
# program answers them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh watch
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zelt4027 zelt4027-capture
if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  exec build/release/zelt4027 "$@"
fi

say() { echo "run.sh: $*" >&2; }
# A usage error unless option $1 has its value ($2: the number of arguments left, $1 included).
need_value() {
  [ "$2" -ge 2 ] || { say "$1 needs a value (see --help)"; exit 2; }
}
capture=()
scale=""
sound=true
while [ $# -gt 0 ]; do
  case "$1" in
    --version) exec build/release/zelt4027 --version ;;
    -h | --help)
      build/release/zelt4027 --help
      echo "Without a display, tools/run.sh renders the demo into capture/ instead: --start, --scale"
      echo "and --no-sound apply to that recording."
      exit
      ;;
    --start)
      need_value "$1" $#
      capture+=(--from "$2")
      shift
      ;;
    --scale)
      need_value "$1" $#
      scale=$2
      shift
      ;;
    --renderer)
      need_value "$1" $#
      say "no display: --renderer $2 is not honoured (nothing is drawn on a screen)"
      shift
      ;;
    --fullscreen) say "no display: --fullscreen is not honoured" ;;
    --no-sound) sound=false ;;
    *)
      say "unknown argument '$1' (see --help)"
      exit 2
      ;;
  esac
  shift
done

if command -v ffmpeg >/dev/null; then video=true; else video=false; fi
if [ -n "$scale" ]; then
  if $video && [[ $scale =~ ^[1-8]$ ]]; then
    capture+=(--video-scale "$scale")
  elif $video; then
    say "no display: --scale $scale is not honoured (the video is enlarged 1 to 8 times)"
  else
    say "no display: --scale $scale is not honoured (the frames are saved as they are)"
  fi
fi
out="$PWD/capture"
if $sound; then
  capture+=(--wav "$out/soundtrack.wav")
elif $video; then
  say "no display: --no-sound leaves out the soundtrack file; the video keeps its sound"
fi

# The capture tool says at the end what it wrote where.
echo "No display: rendering the demo headless instead." >&2
mkdir -p "$out"
if $video; then
  exec build/release/zelt4027-capture --out "$out" --video "$out/zelt4027.mp4" "${capture[@]}"
fi
exec build/release/zelt4027-capture --out "$out" --save-frames "${capture[@]}"
