# Captures that share a folder keep to their own files: temporaries have unique names and
# are created exclusively, and no path planted in the folder is written through.
source "$ZELT_E2E/lib.sh"
work_dir
need ffmpeg ffprobe

# Symlinks planted under the old fixed temporary names, under a frame's and a sound's final
# names, and under a name like the new temporaries, all aimed at someone else's files.
mkdir -p out
for name in victim-1 victim-2 victim-3 victim-4 victim-5; do echo "precious $name" >"$name"; done
ln -s "$ZELT_WORK/victim-1" out/.video-only.mp4
ln -s "$ZELT_WORK/victim-2" out/.soundtrack.wav
ln -s "$ZELT_WORK/victim-3" out/.zelt4027-capture-probe
ln -s "$ZELT_WORK/victim-4" out/frame-00002.ppm
ln -s "$ZELT_WORK/victim-5" out/sound-001.wav
"$ZELT_CAPTURE" --frames 120 --out out --save-frames --save-sounds --video "$ZELT_WORK/out/v.mp4" --quiet 2>err ||
  fail "the capture failed: $(cat err)"
for name in victim-1 victim-2 victim-3 victim-4 victim-5; do
  [ "$(cat "$name")" = "precious $name" ] || fail "$name was written through a planted symlink"
done
[ -f out/frame-00002.ppm ] && [ ! -L out/frame-00002.ppm ] || fail "frame 2 is not a file of its own"
[ -f out/sound-001.wav ] && [ ! -L out/sound-001.wav ] || fail "sound 1 is not a file of its own"

# Two captures at once in the default folder, each with its own video: both come out whole.
run() {
  "$ZELT_CAPTURE" --frames "$1" --video "$ZELT_WORK/capture/$1.mp4" --log "$1.log" --quiet 2>"$1.err" ||
    echo "$?" >"$1.failed"
}
mkdir capture
run 300 &
run 400 &
wait
for n in 300 400; do
  [ ! -e "$n.failed" ] || fail "the run of $n frames failed: $(cat "$n.err")"
  seen=$(awk '$2 == "show" {print $1}' "$n.log" | uniq | wc -l)
  frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 "capture/$n.mp4")
  [ "$frames" = "$seen" ] || fail "the video of $n frames holds $frames frames, not $seen"
done
[ "$(ls -A capture | tr '\n' ' ')" = "300.mp4 400.mp4 " ] || fail "the shared folder holds: $(ls -A capture)"
echo ok
