#!/usr/bin/env bash
# A --video run against its slowest stream: the capture with --video (picture and sound in
# one ffmpeg pass while the demo runs), less what any video run costs (the trial before it
# and the read-back after it, measured with one frame), beside the demo alone (the capture
# without outputs) and ffmpeg encoding the picture alone from the same stream, saved on the
# way by a stand-in on the PATH. The ratio is near 1 when neither waits for the other; the
# sound's AAC encoding shares ffmpeg's main thread with the picture's conversion.
# usage: bash bench/video_pass.sh [PATH/TO/zelt4027-capture] [FRAMES] [QUALITY]
set -euo pipefail
tool=$(readlink -f "${1:-build/linux/zelt4027-capture}")
frames=${2:-1500}
quality=${3:-sharp}
ffmpeg=$(command -v ffmpeg) || { echo "needs ffmpeg" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
# The stand-in saves the run's stream (not the trial's, which writes under the temporary folder).
cat >"$dir/bin/ffmpeg" <<SCRIPT
#!/bin/bash
case "\${*: -1}" in
  "$dir"/out/*) tee "$dir/stream.mkv" | "$ffmpeg" "\$@" ;;
  *) exec "$ffmpeg" "\$@" ;;
esac
SCRIPT
chmod +x "$dir/bin/ffmpeg"
ln -s "$(command -v ffprobe)" "$dir/bin/ffprobe"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN {print e - s}'
}
mkdir "$dir/out" "$dir/one"
video=$(PATH="$dir/bin:$PATH" seconds "$tool" --frames "$frames" --out "$dir/out" --video "$dir/out/v.mp4" \
  --video-quality "$quality" --quiet)
fixed=$(seconds "$tool" --frames 1 --out "$dir/one" --video "$dir/one/v.mp4" --video-quality "$quality" --quiet)
demo=$(seconds "$tool" --frames "$frames" --out "$dir/none" --quiet)
# The picture alone, as the run encodes it (the same options, without the sound).
picture=$(seconds "$ffmpeg" -v error -f matroska -i "$dir/stream.mkv" -map 0:v \
  $(case "$quality" in
      exact) echo -c:v libx264rgb -qp 0 -pix_fmt rgb24 ;;
      sharp) echo -c:v libx264 -crf 12 -pix_fmt yuv444p ;;
      compatible) echo -vf scale=iw*2:ih*2:flags=neighbor -c:v libx264 -crf 12 -pix_fmt yuv420p ;;
    esac) -preset veryfast -fps_mode:v passthrough -enc_time_base:v 1:1000 -y "$dir/picture.mp4")
echo "$frames frames, $quality: --video run $video s (of which trial and read-back $fixed s);" \
  "demo alone $demo s; picture encoding alone $picture s"
awk -v v="$video" -v f="$fixed" -v d="$demo" -v p="$picture" 'BEGIN {
  m = d > p ? d : p; printf "run less trial and read-back / slowest stream: %.2f\n", (v - f) / m }'
