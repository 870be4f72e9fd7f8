# zelt4027 --start in a real X server: the window's first picture is a frame of the capture
# tool's run from the same moment, and the sound device's output begins with the soundtrack
# of that moment (SDL's disk audio driver writes what the device plays to a file).
source "$ZELT_E2E/lib.sh"
work_dir
need python3
start_sdl_xvfb

# $1: where to start, $2: its frame number. Sets shown (the first frame the window showed) and
# waited (seconds from the launch to that screenshot).
start_at() {
  local started pid id blank i n mouse
  shown=""
  started=$(date +%s.%N)
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$PWD/audio$2.raw" "$ZELT_SDL" --scale 1 --start "$1" >"sdl$2.out" 2>"sdl$2.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 20) || fail "no window titled ZELT4027 appeared: $(cat "sdl$2.err")"
  screenshot "$id" blank.rgb
  blank=$(md5sum <blank.rgb)
  for i in $(seq 400); do
    screenshot "$id" "shot$2.rgb"
    [ "$(md5sum <"shot$2.rgb")" != "$blank" ] && break
  done
  waited=$(awk -v s="$started" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f", n - s }')
  # A screenshot can catch the window while it is being drawn: the next ones then show frames.
  for i in 1 2 3 4; do
    screenshot "$id" "shot$2-$i.rgb"
  done
  mouse=$(pointer_in "$id")
  sleep 1.5
  kill "$pid"
  wait "$pid" || true
  # The pointer is away while the demo fast-forwards, then where X has it (it cannot be moved
  # in Xvfb): the frames of a capture from the same moment with the pointer there.
  "$ZELT_CAPTURE" --from "$1" --frames $(($2 + 150)) --mouse "$mouse" --out "ref$2" --save-frames \
    --wav "ref$2/track.wav" --quiet || fail "capture --from $1 of frames $2-$(($2 + 150)) failed"
  for i in "shot$2.rgb" "shot$2"-{1,2,3,4}.rgb; do
    shown=$(matching_frame "$i" "ref$2") && break
  done
  [ -n "$shown" ] || fail "--start $1: the window's first pictures are none of frames $2-$(($2 + 150))"
  # What the device played: silence while the demo fast-forwarded, then the soundtrack from
  # frame $2's moment on (where the capture's begins), sample for sample (one second of it).
  python3 - "audio$2.raw" "ref$2/track.wav" <<'PY' ||
import sys
played = open(sys.argv[1], 'rb').read()
track = open(sys.argv[2], 'rb').read()
track = track[track.find(b'data') + 8:]
second = track[:2 * 44100]
start = played.find(second)
sys.exit(0 if len(second) == 2 * 44100 and start >= 0 and start % 2 == 0 and not any(played[:start]) else 1)
PY
    fail "--start $1: the sound device did not start with the soundtrack of frame $2"
}

start_at D 2595
note "--start D: the window showed ${shown%.ppm} ${waited} s after the launch"
start_at 2700 2700
note "--start 2700: the window showed ${shown%.ppm} ${waited} s after the launch"

rc=0
"$ZELT_SDL" --start B0 >/dev/null 2>bad.err || rc=$?
[ "$rc" = 2 ] && grep -q '^usage: zelt4027' bad.err || fail "--start B0 was not refused with the usage"
echo ok
