# --video holds every frame that was on screen for a while, at its virtual time (variable frame
# rate) with the soundtrack in sync, however short; --video-scale enlarges it by whole pixels;
# --video-quality exact decodes to the saved frames. A container that cannot hold the video is
# refused before the run; a failing, lying or hanging ffmpeg or ffprobe (stand-ins on the PATH)
# leaves nothing of the run's whole-run outputs, says why, and does not keep signals waiting.
source "$ZELT_E2E/lib.sh"
work_dir
need ffmpeg ffprobe

# Stream durations of video $1 as "VIDEO AUDIO" in ms (empty when a stream is missing).
durations() {
  ffprobe -v error -show_entries stream=codec_type,duration -of csv=p=0 "$1" |
    awk -F, '{d[$1] = int($2 * 1000 + 0.5)} END {print d["video"] " " d["audio"]}'
}
# Frames a decoder gets from video $1.
decoded_frames() {
  ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 "$1"
}

"$ZELT_CAPTURE" --frames 1000 --out out --video "$ZELT_WORK/demo.mp4" --wav "$ZELT_WORK/with-video.wav" \
  --log events.log --quiet 2>err || fail "capture with --video failed: $(cat err)"
[ -s demo.mp4 ] || fail "no video written"
# The sound handed to the video on the way leaves the soundtrack as it is without one.
"$ZELT_CAPTURE" --frames 1000 --out out --wav "$ZELT_WORK/alone.wav" --quiet || fail "capture with --wav failed"
cmp -s with-video.wav alone.wav || fail "the soundtrack differs with --video"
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

# Short videos: every frame on screen for a while, each for its time (the last one 19 ms past
# the end when the run ends as it is shown), with the sound to the same end.
while read -r name args; do
  # shellcheck disable=SC2086
  "$ZELT_CAPTURE" $args --out short --video "$ZELT_WORK/$name" --log "$name.log" --quiet 2>err ||
    fail "--video $name with $args failed: $(cat err)"
  seen=$(awk '$2 == "show" {print $1}' "$name.log" | uniq | wc -l)
  first=$(awk '$2 == "show" {print $1; exit}' "$name.log")
  last=$(awk '$2 == "show" {t = $1} END {print t}' "$name.log")
  end=$(tail -1 "$name.log" | cut -d' ' -f1)
  length=$(((end > last ? end : last + 19) - first))
  [ "$(decoded_frames "$name")" = "$seen" ] || fail "$name ($args) decodes to $(decoded_frames "$name") frames, not $seen"
  read -r video audio <<<"$(durations "$name")"
  [ "$video" = "$length" ] || fail "$name ($args): the picture lasts ${video:-no} ms, not $length"
  [ -n "$audio" ] && [ "$audio" -ge "$length" ] && [ "$audio" -le $((length + 1)) ] ||
    fail "$name ($args): the sound lasts ${audio:-no} ms, not $length"
done <<'CASES'
one.mp4 --from 300 --frames 300
first.mp4 --frames 1
one.mov --from 301 --frames 301
two.mp4 --from 300 --frames 301
three.mov --from 1000 --frames 1002
CASES

# An interrupt in the first moments of the run: the frames so far, with their sound. ffmpeg
# gets a fixed time to finish after an interrupt; on a machine too busy for that the run's
# whole-run outputs are not written instead, and stderr says so.
"$ZELT_CAPTURE" --out early --video "$ZELT_WORK/early.mp4" --log "$ZELT_WORK/early.log" --quiet 2>err &
pid=$!
e2e_pids+=("$pid")
for _ in $(seq 3000); do
  ls -A | grep -q '^\.early\.log\.' && break
  sleep 0.01
done
kill -INT "$pid"
wait_exit "$pid" 30
[ "$exit_code" = 130 ] || fail "the early interrupt gave exit code $exit_code: $(cat err)"
if [ -e early.mp4 ]; then
  seen=$(awk '$2 == "show" {print $1}' early.log | uniq | wc -l)
  [ "$(decoded_frames early.mp4)" = "$seen" ] ||
    fail "the early interrupt's video decodes to $(decoded_frames early.mp4) frames, not $seen"
  read -r video audio <<<"$(durations early.mp4)"
  [ -n "$audio" ] && [ "$video" -gt 0 ] && [ "$audio" -ge "$video" ] && [ "$audio" -le $((video + 1)) ] ||
    fail "the early interrupt's video has ${video:-no} ms of picture and ${audio:-no} ms of sound"
  note "interrupted with $seen frames on screen"
else
  grep -q "are not written" err && [ ! -e early.log ] || fail "the early interrupt left no video: $(cat err)"
  note "the early interrupt's video was given up: $(head -1 err)"
fi

# exact: lossless, each frame on screen decodes to the saved frame, byte for byte.
"$ZELT_CAPTURE" --frames 400 --out exact --save-frames --video "$ZELT_WORK/exact.mkv" --video-quality exact \
  --log "$ZELT_WORK/exact.log" --quiet 2>err || fail "--video-quality exact failed: $(cat err)"
ffmpeg -v error -i exact.mkv -fps_mode passthrough -f rawvideo -pix_fmt rgb24 exact.rgb
# The frame on screen at each distinct time is the last one shown at it.
awk '$2 == "show" {if (!($1 in n)) order[++k] = $1; n[$1] = $3}
  END {for (i = 1; i <= k; i++) print n[order[i]]}' exact.log >exact.frames
frame_size=$((256 * 256 * 3))
[ "$(stat -c %s exact.rgb)" = $(($(wc -l <exact.frames) * frame_size)) ] ||
  fail "the exact video decodes to $(($(stat -c %s exact.rgb) / frame_size)) frames, not $(wc -l <exact.frames)"
i=0
while read -r frame; do
  cmp -s <(tail -c $frame_size "exact/frame-$(printf %05d "$frame").ppm") \
    <(tail -c +$((i * frame_size + 1)) exact.rgb | head -c $frame_size) ||
    fail "video frame $i differs from saved frame $frame"
  i=$((i + 1))
done <exact.frames
note "$i exact frames decode to the saved ones"

# compatible: 4:2:0 at scale 2 unless given, the index before the media data; an odd scale is
# refused.
"$ZELT_CAPTURE" --frames 200 --out compat --video "$ZELT_WORK/compat.mp4" --video-quality compatible --quiet 2>err ||
  fail "--video-quality compatible failed: $(cat err)"
[ "$(ffprobe -v error -select_streams v -show_entries stream=width,pix_fmt -of csv=p=0 compat.mp4)" = "512,yuv420p" ] ||
  fail "compatible is not 4:2:0 at 512 x 512"
ftyp=$(od -An -tu1 -N4 compat.mp4 | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
[ "$(tail -c +$((ftyp + 5)) compat.mp4 | head -c 4)" = moov ] || fail "compatible does not put the index first"
rc=0
"$ZELT_CAPTURE" --frames 20 --out odd --video odd.mp4 --video-quality compatible --video-scale 3 2>err || rc=$?
[ "$rc" = 2 ] && grep -q "even --video-scale" err || fail "compatible at scale 3 gave $rc: $(head -1 err)"

# Containers that keep no frame durations or one frame rate for the clip are refused before
# the run, the reason said.
for name in v.avi v.flv; do
  rc=0
  "$ZELT_CAPTURE" --video "$name" --log refused.log --out "$ZELT_WORK/refused" 2>err || rc=$?
  [ "$rc" = 2 ] && grep -q "; the video can be .mp4, " err || fail "--video $name gave $rc and said: $(head -1 err)"
  [ ! -e refused.log ] && [ ! -e refused ] || fail "--video $name was refused only after the run"
done

# Stand-ins for ffmpeg and ffprobe. Each case: what it does, the signal sent once a stand-in
# hangs (- for none), the exit code and what stderr says. Nothing of the run is left (no
# video, soundtrack or log, no private folder, no stand-in still running), and a signal is
# answered promptly.
mkdir fake
ln -s "$ZELT_E2E/capture_video_fakes.sh" fake/ffmpeg
ln -s "$ZELT_E2E/capture_video_fakes.sh" fake/ffprobe
real=$(dirname "$(command -v ffmpeg)")
while read -r case signal want says; do
  rm -rf state tmp run && mkdir state tmp
  FAKE_CASE=$case FAKE_STATE=$ZELT_WORK/state FAKE_REAL=$real TMPDIR=$ZELT_WORK/tmp PATH="$ZELT_WORK/fake:$PATH" \
    "$ZELT_CAPTURE" --frames 150 --out run --video "$ZELT_WORK/v.mp4" --wav "$ZELT_WORK/t.wav" \
    --log "$ZELT_WORK/e.log" --quiet 2>err &
  pid=$!
  e2e_pids+=("$pid")
  if [ "$signal" != - ]; then
    for _ in $(seq 3000); do
      [ -e state/hanging ] && break
      sleep 0.01
    done
    [ -e state/hanging ] || fail "$case: the stand-in was never called"
    sleep 0.3
    # A flood goes on for a while: what is read of it is not kept (the sanitizers' own memory
    # is more than the bound).
    case $case in
      probe-floods*)
        sleep 1.5
        kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
        [ "${ZELT_SANITIZE:-OFF}" != OFF ] || [ "$kib" -le 102400 ] || fail "$case: the flood took the tool to $kib KiB"
        ;;
    esac
    sent=$(date +%s%N)
    kill -"$signal" "$pid"
  fi
  wait_exit "$pid" 60
  [ "$signal" = - ] || took=$((($(date +%s%N) - sent) / 1000000))
  [ "$exit_code" = "$want" ] || fail "$case: exit code $exit_code, not $want: $(cat err)"
  grep -q -- "$says" err || fail "$case: stderr does not say '$says': $(cat err)"
  [ "$signal" = - ] || [ "$took" -le 1500 ] || fail "$case: it took $took ms to end after SIG$signal"
  for f in v.mp4 t.wav e.log; do
    [ ! -e "$f" ] || fail "$case: $f was left"
  done
  [ -z "$(ls -A tmp)" ] && [ -z "$(ls -A . | grep '^\.')" ] || fail "$case: folders were left: $(ls -A tmp .)"
  while read -r p; do
    ! kill -0 "$p" 2>/dev/null || fail "$case: stand-in $p still runs"
  done <state/pids
  [ "$signal" = - ] || note "$case: ended $took ms after SIG$signal"
done <<'CASES'
trial-hangs INT 130 interrupted
trial-probe-hangs TERM 143 interrupted
run-ignores-input TERM 143 ffmpeg
mux-hangs INT 130 ffmpeg
run-probe-hangs INT 130 ffprobe
probe-floods TERM 143 ffprobe
probe-floods-one-line INT 130 ffprobe
names-its-file - 1 /v.mp4': Permission denied
mux-killed - 1 killed by signal 9
disk-full - 1 No space left on device
stops-reading - 1 ffmpeg stopped reading
video-too-short - 1 not what was written
sound-dropped - 1 not what was written
probe-finds-nothing - 1 not what was written
no-encoder - 1 Unknown encoder 'libx264'
no-memory - 1 Cannot allocate memory
CASES
echo ok
