# --video holds every frame that was on screen for a while, at its virtual time (variable frame
# rate) with the soundtrack in sync; --video-scale enlarges it by whole pixels.
source "$ZELT_E2E/lib.sh"
work_dir
need ffmpeg ffprobe

"$ZELT_CAPTURE" --frames 1000 --out out --video "$ZELT_WORK/demo.mp4" --log events.log --quiet 2>err ||
  fail "capture with --video failed: $(cat err)"
[ -s demo.mp4 ] || fail "no video written"
streams=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 demo.mp4 | sort | tr '\n' ' ')
[ "$streams" = "aac h264 " ] || fail "unexpected streams: $streams"
# Frames replaced within the same millisecond were never seen; all others are in the video.
seen=$(awk '$2 == "show" {print $1}' events.log | uniq | wc -l)
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 demo.mp4)
[ "$frames" = "$seen" ] || fail "$frames video frames, but $seen frames were on screen for a while"
# Each at its virtual millisecond.
awk '$2 == "show" {print $1}' events.log | uniq >want.ms
ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 demo.mp4 |
  awk '{printf "%d\n", $1 * 1000 + 0.5}' | sort -n >got.ms
diff -q want.ms got.ms >/dev/null || fail "frame times differ from the log: $(diff want.ms got.ms | head -3)"
end_ms=$(tail -1 events.log | cut -d' ' -f1)
durations=$(ffprobe -v error -show_entries stream=codec_name,duration -of csv=p=0 demo.mp4 | sort | tr '\n' ' ')
awk -v d="$durations" -v end="$end_ms" 'BEGIN {
  split(d, f, "[, ]"); audio = f[2] * 1000; video = f[4] * 1000
  if (video < end || video > end + 20 || audio < end - 30 || audio > end + 30) exit 1
}' || fail "durations $durations for a run of $end_ms ms"
[ -z "$(ls -A out)" ] && [ "$(ls -A | grep -c '^\.')" = 0 ] || fail "temporary files were left behind: $(ls -A . out)"

# Enlarged 3 times: the first frame from 4.5 s on, decoded, shows each source pixel as a solid
# 3 x 3 block (within the codec's error).
"$ZELT_CAPTURE" --frames 300 --out big --save-frames --video big.mp4 --video-scale 3 --log big.log --quiet 2>err ||
  fail "capture with --video-scale failed: $(cat err)"
size=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 big.mp4)
[ "$size" = "768,768" ] || fail "the scaled video is $size"
frame=$(awk '$2 == "show" && $1 >= 4500 {print $3; exit}' big.log)
ffmpeg -v error -ss 4.5 -i big.mp4 -frames:v 1 -f rawvideo -pix_fmt rgb24 shot.rgb
# A blending enlargement is off by over 2 on average, and by more than 16 in 4 % of the values.
tail -c $((256 * 256 * 3)) "big/frame-$(printf %05d "$frame").ppm" | od -An -v -tu1 -w1 >source.txt
od -An -v -tu1 -w1 shot.rgb >shot.txt
[ "$(wc -l <shot.txt)" = $((768 * 768 * 3)) ] || fail "the decoded frame is not 768 x 768"
awk -v n=3 'NR == FNR {src[NR - 1] = $1; next}
  { i = FNR - 1; c = i % 3; p = (i - c) / 3; x = p % (256 * n); y = (p - x) / (256 * n)
    d = $1 - src[(int(y / n) * 256 + int(x / n)) * 3 + c]; if (d < 0) d = -d
    sum += d; if (d <= 16) near++ }
  END { printf "-- off by %.2f on average, %.2f %% within 16\n", sum / FNR, 100 * near / FNR
        exit !(sum / FNR < 1.2 && near / FNR > 0.99) }' source.txt shot.txt || fail "frame $frame is not made of solid blocks"

# Without ffmpeg on the PATH: a clear error, no video.
rc=0
PATH=/nonexistent "$ZELT_CAPTURE" --frames 5 --out out2 --video "$ZELT_WORK/none.mp4" --quiet 2>err2 || rc=$?
[ "$rc" = 1 ] || fail "a missing ffmpeg gave exit code $rc"
grep -q ffmpeg err2 || fail "the error does not name ffmpeg: $(cat err2)"
[ ! -e none.mp4 ] || fail "a video appeared without ffmpeg"
echo ok
