# An interrupt ends the capture cleanly: the outputs finish at the last complete frame (whole
# frames, a WAV with a true header, a playable video), no temporaries stay, stderr says where
# it stopped, and the exit code is 128 + the signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT). Until
# then the whole-run files do not appear under their names. Before --from is reached, and while
# an output waits for a reader, a signal ends the run at once and leaves nothing.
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
# every frame is whole, the log ends with it, the soundtrack lasts until it. Fails with 1 when
# ffmpeg was ended because it had not finished the video in its grace after the signal, which a
# heavy load may cause: then the frames are checked and the run must have written none of the
# soundtrack, log and video.
check_outputs() {
  local dir="$1" last end f
  last=$(sed -n 's/^zelt4027-capture: interrupted after frame \([0-9]*\) .*/\1/p' "$dir.err")
  [ -n "$last" ] || fail "stderr does not say where it stopped: $(cat "$dir.err")"
  [ "$(ls "$dir" | grep -c '^frame-')" = "$last" ] || fail "not $last frames in $dir"
  [ -f "$dir/frame-$(printf %05d "$last").ppm" ] || fail "frame $last is missing"
  for f in "$dir"/frame-*.ppm; do
    [ "$(stat -c %s "$f")" = "$frame_bytes" ] || fail "$f is $(stat -c %s "$f") bytes"
  done
  [ "$(ls -A "$dir" | grep -c '^\.')" = 0 ] || fail "temporaries left in $dir: $(ls -A "$dir" | grep '^\.')"
  if grep -q "was ended: the run was interrupted\|did not take the video's frames in time" "$dir.err"; then
    grep -q "the soundtrack, log and video are not written$" "$dir.err" ||
      fail "an ended ffmpeg is not said to leave the outputs unwritten: $(cat "$dir.err")"
    for f in track.wav events.log video.mp4; do
      [ ! -e "$dir/$f" ] || fail "$f was written although ffmpeg was ended"
    done
    note "in $dir ffmpeg did not finish within its grace: $(head -1 "$dir.err")"
    return 1
  fi
  [ "$(awk '$2 == "show" {n = $3} END {print n}' "$dir/events.log")" = "$last" ] || fail "the log does not end at frame $last"
  end=$(tail -1 "$dir/events.log" | cut -d' ' -f1)
  [ "$(stat -c %s "$dir/track.wav")" = $((44 + 2 * (end * 441 / 10))) ] || fail "track.wav does not last $end ms"
  [ "$(od -An -tu4 -j40 -N4 "$dir/track.wav" | tr -d ' ')" = $((2 * (end * 441 / 10))) ] || fail "track.wav has a wrong header"
}

interrupt int INT --video "$ZELT_WORK/int/video.mp4"
[ "$exit_code" = 130 ] || fail "SIGINT gave exit code $exit_code: $(cat int.err)"
if check_outputs int; then
  seen=$(awk '$2 == "show" {print $1}' int/events.log | uniq | wc -l)
  frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 \
    int/video.mp4)
  [ "$frames" = "$seen" ] || fail "the interrupted video holds $frames frames, not $seen"
fi

interrupt term TERM
[ "$exit_code" = 143 ] || fail "SIGTERM gave exit code $exit_code: $(cat term.err)"
check_outputs term

# SIGHUP and SIGQUIT as well, with the video: no ffmpeg is left running, no private folder stays.
for item in HUP:129 QUIT:131; do
  signal=${item%:*} dir=$(echo "${item%:*}" | tr '[:upper:]' '[:lower:]')
  interrupt "$dir" "$signal" --video "$ZELT_WORK/$dir/video.mp4"
  [ "$exit_code" = "${item#*:}" ] || fail "SIG$signal gave exit code $exit_code: $(cat "$dir.err")"
  ! check_outputs "$dir" || [ -s "$dir/video.mp4" ] || fail "SIG$signal left no video"
  ! pgrep -f "$ZELT_WORK/$dir/" >/dev/null || fail "an ffmpeg of the run outlives SIG$signal"
done

# Waits up to 2 s for process $1 to end after signal $2; sets exit_code.
signal_and_wait() {
  kill -"$2" "$1"
  wait_exit "$1" 2
}

# Whether run $1 is running the frames before --from: past the trial of ffmpeg, and past the
# moment its files are opened and closed again to see that they can be made. Its output folder
# is there and no ffmpeg runs, and still a moment later (the folder is made just before).
forwarding() {
  local i
  for i in 1 2; do
    [ -d early ] && ! pgrep -P "$1" >/dev/null || return 1
    sleep 0.2
  done
}

# Far before --from (hours of fast-forward), while a pipe named by --log has no reader, and
# while one that never reads holds up the log: nothing is in the output folder, and every
# signal ends the run at once, with nothing written and the folder it made gone, and says only
# that it was interrupted (no file failed).
mkfifo "$ZELT_WORK/pipe" "$ZELT_WORK/stuck"
sleep 600 <"$ZELT_WORK/stuck" &
e2e_pids+=($!)
mkdir tmp
for item in INT:130 TERM:143 HUP:129 QUIT:131; do
  for wait in "--from 100000000 --save-frames --wav $ZELT_WORK/early/track.wav --video $ZELT_WORK/early/v.mp4" \
    "--log $ZELT_WORK/pipe" "--frames 1000000 --log $ZELT_WORK/stuck"; do
    split_args "$wait"
    TMPDIR="$ZELT_WORK/tmp" "$ZELT_CAPTURE" --out "$ZELT_WORK/early" "${args[@]}" --quiet 2>early.err &
    pid=$!
    e2e_pids+=("$pid")
    sleep 1
    # Wait until the run waits where it is meant to: running the frames before --from, for the
    # log's reader, or held up writing a log whose reader takes nothing.
    for i in $(seq 200); do
      case "$wait" in
        *stuck*) grep -q pipe "/proc/$pid/wchan" 2>/dev/null && break ;;
        *--from*) forwarding "$pid" && break ;;
        */pipe) grep -q nanosleep "/proc/$pid/wchan" 2>/dev/null && break ;;
        *) break ;;
      esac
      sleep 0.1
    done
    # Not even a temporary that a SIGKILL would leave behind.
    [ -z "$(ls -A early)" ] || fail "while '$wait' waits, the folder holds: $(ls -A early)"
    signal_and_wait "$pid" "${item%:*}"
    [ "$exit_code" = "${item#*:}" ] || fail "SIG${item%:*} in '$wait' gave '$exit_code': $(cat early.err)"
    [ "$(wc -l <early.err)" = 1 ] && grep -q '^zelt4027-capture: interrupted ' early.err ||
      fail "SIG${item%:*} in '$wait' said: $(cat early.err)"
    [ ! -e early ] || fail "SIG${item%:*} in '$wait' left: $(ls -A early)"
    [ -z "$(ls -A tmp)" ] || fail "SIG${item%:*} in '$wait' left a trial folder: $(ls -A tmp)"
  done
done

# The fast-forward shows how far it is when stderr is a terminal; the run's own progress line
# counts the frames from --from.
need script
script -qfec "sh -c 'echo \$\$ >ff.pid; exec \"$ZELT_CAPTURE\" --from 100000000 --out early'" /dev/null >ff.tty &
e2e_pids+=($!)
line="^capture to frame 100000000: [0-9]* %, about [0-9].* left"
for i in $(seq 200); do
  tr '\r' '\n' <ff.tty | grep -q "$line" && break
  sleep 0.1
done
tr '\r' '\n' <ff.tty | grep -q "$line" || fail "no progress line of the fast-forward: $(tr '\r' '\n' <ff.tty | tail -2)"
pid=$(cat ff.pid)
kill -INT "$pid"
for i in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
script -qfec "\"$ZELT_CAPTURE\" --from 4000 --frames 4100 --out late" /dev/null >late.tty
tr '\r' '\n' <late.tty | grep -q "^capture \[#*\] 101 of 101 frames, frame 4100 " ||
  fail "the progress line does not count from --from: $(tr '\r' '\n' <late.tty | tail -2)"
echo ok
