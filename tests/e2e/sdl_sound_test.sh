# zelt4027's sound keys in a real X server: - and + set the volume of what the sound device
# plays (SDL's disk audio driver writes it to a file), M turns it off, at once; the demo's
# frames and music stay the capture tool's; the volume is remembered for the next run.
source "$ZELT_E2E/lib.sh"
work_dir
need python3
start_sdl_xvfb

# $1 names the run's files; the rest are zelt4027's arguments.
launch() {
  run=$1
  shift
  started=$(date +%s.%N)
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$PWD/$run.raw" "$ZELT_SDL" --scale 1 "$@" >"$run.out" 2>"$run.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 20) || fail "$run: no window titled ZELT4027 appeared: $(cat "$run.err")"
}

# Presses key $1 in the window and waits up to 5 s for stderr to say $2.
key_says() {
  local i
  press_key "$id" "$1"
  for i in $(seq 100); do
    grep -qx -e "$2" "$run.err" && return 0
    sleep 0.05
  done
  fail "$run: after $1 stderr says $(cat "$run.err"), not '$2'"
}

launch volume
sleep 3
for v in 90 80 70 60 50; do key_says minus "zelt4027: volume $v %"; done
key_says plus "zelt4027: volume 60 %"
key_says KP_Subtract "zelt4027: volume 50 %"
sleep 4
# The window still shows the capture tool's frames: the keys never reached the demo.
screenshot "$id" shot.rgb
frames=$((100 + 60 * $(seconds_since "$started")))
"$ZELT_CAPTURE" --frames "$frames" --mouse "$(pointer_in "$id")" --out frames --save-frames --wav track.wav --quiet ||
  fail "capture failed"
frame=$(matching_frame shot.rgb frames) || fail "after the sound keys the window shows none of the first $frames frames"
note "after the sound keys the window showed $frame"
key_says m "zelt4027: sound off, volume 50 %"
sleep 1.5
press_key "$id" Escape
wait_exit "$pid" 10
[ "$exit_code" = 0 ] || fail "ESC ended zelt4027 with '$exit_code'"

# What the device played: somewhere the capture's soundtrack at half its level, sample for
# sample (so its music is the demo's own), and silence since M.
python3 - volume.raw track.wav <<'PY' || fail "the device did not play the soundtrack at volume 50 %, then silence"
import struct, sys
played = open(sys.argv[1], 'rb').read()
track = open(sys.argv[2], 'rb').read()
track = track[track.find(b'data') + 8:]
samples = struct.unpack('<%dh' % (len(track) // 2), track[:len(track) // 2 * 2])
half = lambda s: int(s * 50 / 100)
found = False
for start in range(44100 * 3, len(samples) - 11025, 22050):
    chunk = samples[start:start + 11025]
    if max(map(abs, chunk)) < 1000:
        continue
    at = played.find(struct.pack('<%dh' % len(chunk), *map(half, chunk)))
    if at >= 0 and at % 2 == 0:
        found = True
        break
sys.exit(0 if found and not any(played[-2 * 44100:]) else 1)
PY
grep -qx 'volume=50' "$XDG_CONFIG_HOME/zelt4027/settings" ||
  fail "the volume was not remembered: $(cat "$XDG_CONFIG_HOME/zelt4027/settings")"

# The next run begins at the remembered volume.
launch remembered
sleep 1
key_says KP_Add "zelt4027: volume 60 %"
kill "$pid"
wait_exit "$pid" 10
[ "$exit_code" = 0 ] || fail "SIGTERM ended zelt4027 with '$exit_code'"
echo ok
