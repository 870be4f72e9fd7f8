# An interrupt ends the capture cleanly: the outputs finish at the last complete frame (whole
# frames, a WAV with a true header, a playable video), no temporaries stay, stderr says where
# it stopped, and the exit code is 130 for SIGINT, 143 for SIGTERM. Until then the whole-run
# files do not appear under their names.
source "$ZELT_E2E/lib.sh"
work_dir
need ffmpeg ffprobe

frame_bytes=$((26 + 256 * 256 * 3))
# Runs a long capture into folder $1 with the extra options $3..., and sends signal $2 once
# frame 400 is there.
interrupt() {
  local dir="$1" signal="$2"
  shift 2
  mkdir -p "$dir"
  "$ZELT_CAPTURE" --frames 1000000 --out "$dir" --save-frames --wav "$ZELT_WORK/$dir/track.wav" \
    --log "$ZELT_WORK/$dir/events.log" --quiet "$@" 2>"$dir.err" &
  local pid=$! i
  e2e_pids+=("$pid")
  for i in $(seq 600); do
    [ -e "$dir/frame-00400.ppm" ] && break
    sleep 0.05
  done
  [ -e "$dir/frame-00400.ppm" ] || fail "frame 400 did not appear"
  for f in track.wav events.log video.mp4; do
    [ ! -e "$dir/$f" ] || fail "$f appeared before the run ended"
  done
  kill -"$signal" "$pid"
  wait_exit "$pid" 60
}

# Checks folder $1 after the interrupt: the last frame named on stderr is the last one written,
# every frame is whole, the log ends with it, the soundtrack lasts until it.
check_outputs() {
  local dir="$1" last end
  last=$(sed -n 's/^zelt4027-capture: interrupted after frame \([0-9]*\) .*/\1/p' "$dir.err")
  [ -n "$last" ] || fail "stderr does not say where it stopped: $(cat "$dir.err")"
  [ "$(ls "$dir" | grep -c '^frame-')" = "$last" ] || fail "not $last frames in $dir"
  [ -f "$dir/frame-$(printf %05d "$last").ppm" ] || fail "frame $last is missing"
  for f in "$dir"/frame-*.ppm; do
    [ "$(stat -c %s "$f")" = "$frame_bytes" ] || fail "$f is $(stat -c %s "$f") bytes"
  done
  [ "$(ls -A "$dir" | grep -c '^\.')" = 0 ] || fail "temporaries left in $dir: $(ls -A "$dir" | grep '^\.')"
  [ "$(awk '$2 == "show" {n = $3} END {print n}' "$dir/events.log")" = "$last" ] || fail "the log does not end at frame $last"
  end=$(tail -1 "$dir/events.log" | cut -d' ' -f1)
  [ "$(stat -c %s "$dir/track.wav")" = $((44 + 2 * (end * 441 / 10))) ] || fail "track.wav does not last $end ms"
  [ "$(od -An -tu4 -j40 -N4 "$dir/track.wav" | tr -d ' ')" = $((2 * (end * 441 / 10))) ] || fail "track.wav has a wrong header"
}

interrupt int INT --video "$ZELT_WORK/int/video.mp4"
[ "$exit_code" = 130 ] || fail "SIGINT gave exit code $exit_code: $(cat int.err)"
check_outputs int
seen=$(awk '$2 == "show" {print $1}' int/events.log | uniq | wc -l)
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 int/video.mp4)
[ "$frames" = "$seen" ] || fail "the interrupted video holds $frames frames, not $seen"

interrupt term TERM
[ "$exit_code" = 143 ] || fail "SIGTERM gave exit code $exit_code: $(cat term.err)"
check_outputs term
echo ok
