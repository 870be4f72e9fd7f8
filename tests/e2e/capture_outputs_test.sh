# Where the outputs go and what the tool says of them: every --video name is decided before
# the run (WebM and GIF made, containers that cannot keep the video refused), a device or pipe
# stays one, a failed run removes each folder it made however spelled, the output folder is
# made only for frames and sounds, the end of a run says what was written, and the reasons
# name what is at fault.
source "$ZELT_E2E/lib.sh"
work_dir
need ffmpeg ffprobe

# Stream codecs of video $1, sorted, as "a b ".
codecs() { ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$1" | sort | tr '\n' ' '; }

# Names refused before the run: exit code 2, the reason and where to look, nothing made.
: >plain
refused=(
  "v.ts|MPEG-TS keeps no frame durations" "v.MTS|MPEG-TS keeps no frame durations"
  "v.m2ts|MPEG-TS keeps no frame durations" "v.flv|FLV keeps no frame durations"
  "v.avi|AVI keeps one frame rate" "video|the name has no extension" "v.mp3|a .mp3 file is not among"
  "plain|the name has no extension"
)
for item in "${refused[@]}"; do
  name=${item%%|*}
  rc=0
  "$ZELT_CAPTURE" --video "$name" --log "$ZELT_WORK/refused.log" 2>err || rc=$?
  [ "$rc" = 2 ] && [ "$(wc -l <err)" = 2 ] && grep -qF "${item#*|}" err &&
    grep -qF "; the video can be .mp4, .m4v, .mov, .mkv, .webm or .gif" err || fail "--video $name gave $rc: $(cat err)"
  [ ! -e refused.log ] && [ ! -e capture ] || fail "--video $name was refused only after the run"
done
rc=0
"$ZELT_CAPTURE" --video v.GIF --video-quality exact 2>err || rc=$?
[ "$rc" = 2 ] && grep -q "256 colours, too few for --video-quality exact" err || fail "an exact GIF gave $rc: $(cat err)"

# WebM is VP9 and Opus, as long as the run, and short ones too.
for frames in 1 2 300; do
  "$ZELT_CAPTURE" --frames "$frames" --video "$ZELT_WORK/v$frames.webm" --log "$ZELT_WORK/v$frames.log" --quiet 2>err ||
    fail "a WebM of $frames frames failed: $(cat err)"
  [ "$(codecs "v$frames.webm")" = "opus vp9 " ] || fail "the WebM holds $(codecs "v$frames.webm")"
done
end=$(tail -1 v300.log | cut -d' ' -f1)
ffmpeg -v error -i v300.webm -f null - 2>err && [ ! -s err ] || fail "the WebM does not decode cleanly: $(head -2 err)"
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 v300.webm)
awk -v l="$length" -v e="$end" 'BEGIN { exit !(l * 1000 >= e - 30 && l * 1000 <= e + 60) }' ||
  fail "the WebM lasts $length s for a run of $end ms"

# A GIF has no sound and one palette made from the clip: across all its frames no more than
# 256 colours, and its first frame close to the frame it shows (a fixed palette is off by
# over 14 on average here).
for frames in 1 2; do
  "$ZELT_CAPTURE" --frames "$frames" --video "$ZELT_WORK/g$frames.gif" --quiet 2>err ||
    fail "a GIF of $frames frames failed: $(cat err)"
done
"$ZELT_CAPTURE" --from 1000 --frames 1040 --save-frames --out gif --video "$ZELT_WORK/g.gif" --quiet 2>err ||
  fail "the GIF failed: $(cat err)"
[ "$(codecs g.gif)" = "gif " ] || fail "the GIF holds $(codecs g.gif)"
colours=$(ffmpeg -v error -i g.gif -f rawvideo -pix_fmt rgb24 - | od -An -v -tx1 -w3 | sort -u | wc -l)
[ "$colours" -le 256 ] || fail "the GIF's frames have $colours colours between them"
ffmpeg -v error -i g.gif -frames:v 1 -f rawvideo -pix_fmt rgb24 first.rgb
paste <(tail -c $((256 * 256 * 3)) gif/frame-01000.ppm | od -An -v -tu1 -w1) <(od -An -v -tu1 -w1 first.rgb) |
  awk '{ d = $1 - $2; s += d < 0 ? -d : d; n++ } END { printf "-- the GIF is off by %.2f on average\n", s / n; exit !(n == 196608 && s / n < 4) }' ||
  fail "the GIF's first frame is not the frame it shows"

# A pipe named as the video stays a pipe and gets the whole video; a pipe or device without
# an extension gets Matroska; /dev/stdout into a file goes to that file, and without an
# extension there, it is refused before the run.
mkfifo v.mp4
cat v.mp4 >got.mp4 &
reader=$!
e2e_pids+=("$reader")
"$ZELT_CAPTURE" --frames 200 --video "$ZELT_WORK/v.mp4" --quiet 2>err || fail "the video into a pipe failed: $(cat err)"
wait_exit "$reader" 10
[ -p v.mp4 ] || fail "the pipe was replaced"
[ "$(codecs got.mp4)" = "aac h264 " ] || fail "the pipe's reader got: $(codecs got.mp4)"
# A run that fails after the video went into the pipe leaves the pipe where it was.
cat v.mp4 >/dev/null &
e2e_pids+=($!)
rc=0
"$ZELT_CAPTURE" --frames 20 --video "$ZELT_WORK/v.mp4" --log /dev/full --quiet 2>err || rc=$?
[ "$rc" = 1 ] && grep -q "cannot write /dev/full" err && [ -p v.mp4 ] || fail "the failed run gave $rc and left: $(ls -l v.mp4)"
"$ZELT_CAPTURE" --frames 200 --video /dev/stdout --quiet 2>err | cat >got.stream || fail "the video into stdout failed: $(cat err)"
[ "$(ffprobe -v error -show_entries format=format_name -of csv=p=0 got.stream)" = "\"matroska,webm\"" ] &&
  [ "$(codecs got.stream)" = "aac h264 " ] || fail "stdout got: $(codecs got.stream)"
"$ZELT_CAPTURE" --frames 200 --video /dev/stdout --quiet >into.mov 2>err || fail "stdout into a file failed: $(cat err)"
[ "$(codecs into.mov)" = "aac h264 " ] && [ -L /dev/stdout ] || fail "stdout into a file got: $(codecs into.mov)"
rc=0
"$ZELT_CAPTURE" --frames 20 --video /dev/stdout >into 2>err || rc=$?
[ "$rc" = 2 ] && grep -q "has no extension" err || fail "stdout into a file without an extension gave $rc: $(cat err)"

# A run that fails removes the folders it made, however the path is spelled, and no other.
mkdir there
before=$(ls -A)
for out in "zz/../made" "there/a/./b//c/" "there/../x y/z"; do
  rc=0
  "$ZELT_CAPTURE" --frames 3 --out "$out" --save-frames --log "$ZELT_WORK/missing/e.log" 2>/dev/null || rc=$?
  [ "$rc" = 1 ] || fail "--out $out with a log that cannot be made gave $rc"
  [ "$(ls -A)" = "$before" ] && [ -z "$(ls -A there)" ] || fail "the failed run with --out $out left: $(ls -A . there)"
done

# The output folder is made only when frames or sounds go into it: a run writing elsewhere
# works from a folder where nothing can be made.
(cd /proc && "$ZELT_CAPTURE" --frames 20 --wav "$ZELT_WORK/t.wav" --quiet) || fail "a run from /proc failed"
[ -s t.wav ] && [ ! -e capture ] || fail "the run from /proc did not write only its soundtrack"

# The end of a run says what was written, the frames and their time; --quiet keeps it silent;
# a run without outputs says so before it starts.
mkdir said
"$ZELT_CAPTURE" --frames 20 --out said --save-frames --save-sounds --wav "$ZELT_WORK/said/t.wav" \
  --log "$ZELT_WORK/said/e.log" --video "$ZELT_WORK/said/v.mkv" 2>err || fail "the full run failed: $(cat err)"
cat >want <<EOF
zelt4027-capture: recorded frames 1 to 20 (20 frames, 1.000 s) into:
  $ZELT_WORK/said/v.mkv (the video)
  $ZELT_WORK/said/t.wav (the soundtrack)
  $ZELT_WORK/said/e.log (the event log)
  $ZELT_WORK/said/ (20 frames and 1 sound)
EOF
diff want err >/dev/null || fail "the end of the run said: $(cat err)"
[ "$(tail -1 said/e.log | cut -d' ' -f1)" = 1000 ] || fail "the run did not end at 1000 ms"
"$ZELT_CAPTURE" --frames 20 --wav "$ZELT_WORK/q.wav" --quiet 2>err && [ ! -s err ] || fail "--quiet said: $(cat err)"
"$ZELT_CAPTURE" --frames 20 2>err || fail "a run without outputs failed"
[ "$(head -1 err)" = "zelt4027-capture: no output is named (--video, --wav, --save-frames, ...: see --help), so frames 1 to 20 are run and nothing is written" ] &&
  [ "$(tail -1 err)" = "zelt4027-capture: ran frames 1 to 20 (20 frames, 1.000 s); nothing is written" ] ||
  fail "a run without outputs said: $(cat err)"
[ ! -e capture ] || fail "a run without outputs made its folder"

# Reasons: a missing folder is named; ffmpeg is found on the default search path without a
# PATH; a full temporary folder is named as the reason when ffmpeg says nothing.
rc=0
"$ZELT_CAPTURE" --frames 3 --wav "$ZELT_WORK/missing/t.wav" 2>err || rc=$?
[ "$rc" = 1 ] && [ "$(cat err)" = "zelt4027-capture: cannot write $ZELT_WORK/missing/t.wav: no file can be made in its folder $ZELT_WORK/missing: No such file or directory" ] ||
  fail "a soundtrack in a missing folder gave $rc: $(cat err)"
if [ -x /usr/bin/ffmpeg ] || [ -x /bin/ffmpeg ]; then
  env -i "$ZELT_CAPTURE" --frames 3 --video "$ZELT_WORK/env.mp4" --quiet 2>err || fail "without PATH: $(cat err)"
  [ "$(codecs env.mp4)" = "aac h264 " ] || fail "without PATH the video holds $(codecs env.mp4)"
fi
mkdir -p full
if unshare -m mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  rc=0
  unshare -m bash -c 'mount -t tmpfs -o size=64k tmpfs full && { dd if=/dev/zero of=full/fill bs=4k 2>/dev/null; true; } &&
    TMPDIR="$PWD/full" "$ZELT_CAPTURE" --frames 3 --video "$PWD/full.mp4" 2>err' || rc=$?
  [ "$rc" = 1 ] && grep -qF "ffmpeg failed with exit code 1, saying nothing: $ZELT_WORK/full is full" err ||
    fail "a full temporary folder gave $rc: $(cat err)"
else
  note "SKIP the full temporary folder: no tmpfs can be mounted here"
fi
echo ok
