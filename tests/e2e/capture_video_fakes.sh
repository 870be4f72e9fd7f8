#!/bin/bash
# Stands in for ffmpeg and ffprobe in capture_video_test.sh (linked under both names). Call N
# of each tool (1: the trial, 2: the run) does what case $FAKE_CASE asks; the others, and any
# call of a case that does not name it, run the real tool from $FAKE_REAL.
tool=${0##*/}
n=$(($(cat "$FAKE_STATE/$tool.n" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE_STATE/$tool.n"
echo $$ >>"$FAKE_STATE/pids"
hang() {
  touch "$FAKE_STATE/hanging"
  exec sleep 600
}
case "$FAKE_CASE:$tool:$n" in
  trial-hangs:ffmpeg:1 | run-ignores-input:ffmpeg:2 | trial-probe-hangs:ffprobe:1 | run-probe-hangs:ffprobe:2) hang ;;
  mux-hangs:ffmpeg:2) cat >/dev/null; hang ;;
  # Output without end: entries, or one line that never ends.
  probe-floods:ffprobe:2) touch "$FAKE_STATE/hanging"; exec tr '\0' '\n' </dev/zero ;;
  probe-floods-one-line:ffprobe:2) touch "$FAKE_STATE/hanging"; exec tr '\0' x </dev/zero ;;
  # A message that quotes the file ffmpeg was given.
  names-its-file:ffmpeg:2)
    cat >/dev/null
    echo "Could not open '${*: -1}': Permission denied" >&2
    exit 1
    ;;
  mux-killed:ffmpeg:2) cat >/dev/null; kill -9 $$ ;;
  disk-full:ffmpeg:2)
    cat >/dev/null
    echo "[mp4 @ 0x1] Error writing trailer: No space left on device" >&2
    exit 1
    ;;
  # Exit code 0 having read everything, over a video of half a second or without sound.
  video-too-short:ffmpeg:2 | sound-dropped:ffmpeg:2)
    "$FAKE_REAL/ffmpeg" "$@" || exit
    out=${*: -1}
    cut=(-t 0.5)
    [ "$FAKE_CASE" = sound-dropped ] && cut=(-an)
    "$FAKE_REAL/ffmpeg" -v error -i "$out" "${cut[@]}" -c copy -y "$out.mp4" && mv "$out.mp4" "$out"
    exit
    ;;
  # Exit code 0 without reading on.
  stops-reading:ffmpeg:2) exit 0 ;;
  probe-finds-nothing:ffprobe:2) exit 0 ;;
  no-encoder:ffmpeg:*)
    echo "Unknown encoder 'libx264'" >&2
    exit 1
    ;;
  no-memory:ffmpeg:*)
    echo "[libx264 @ 0x1] malloc of size 1048576 failed" >&2
    echo "Error initializing output stream 0:0 -- Error while opening encoder: Cannot allocate memory" >&2
    exit 1
    ;;
esac
exec "$FAKE_REAL/$tool" "$@"
