# --from F: a capture that begins at shown frame F writes the frames, sounds and soundtrack of a
# full run from that moment on, numbered and timed as in the full run.
source "$ZELT_E2E/lib.sh"
work_dir
need python3

starts=(1 98 131 1663 2595 3377 4409 9000)
span=50  # frames after F that must match as well
last=9000

# Only the frames F..F+span of the full run are kept: it shows over 9 000 frames, and this keeps
# the disk use small while it writes them.
keep=$(for f in "${starts[@]}"; do seq -f 'frame-%05g.ppm' "$f" $((f + span)); done | sort -u)
sweep() {
  [ -d full ] || return 0
  comm -23 <(cd full && ls | grep '^frame-.*\.ppm$' | sort) <(echo "$keep") | (cd full && xargs -r rm -f)
}
"$ZELT_CAPTURE" --frames $((last + span)) --out full --save-frames --save-sounds --wav full/track.wav --log full/log --quiet \
  2>full.err &
pid=$!
e2e_pids+=("$pid")
while kill -0 "$pid" 2>/dev/null; do
  sweep
  sleep 0.2
done
wait "$pid" || fail "the full capture failed: $(cat full.err)"
sweep

for f in "${starts[@]}"; do
  "$ZELT_CAPTURE" --from "$f" --frames $((f + span)) --out "from$f" --save-frames --save-sounds \
    --wav "from$f/track.wav" --log "from$f/log" --quiet 2>"from$f.err" || fail "--from $f failed: $(cat "from$f.err")"
  want=$(seq -f 'frame-%05g.ppm' "$f" $((f + span)))
  [ "$(cd "from$f" && ls frame-*.ppm)" = "$want" ] || fail "--from $f did not write exactly frames $f-$((f + span))"
  for frame in $want; do
    cmp -s "full/$frame" "from$f/$frame" || fail "--from $f: $frame differs from the full capture's"
  done
  # The log is the full run's from frame F's moment on (the sound current then comes first).
  at=$(awk -v f="$f" '$2 == "show" && $3 == f { print $1; exit }' full/log)
  [ "$(awk '$2 == "show" { print; exit }' "from$f/log")" = "$at show $f" ] ||
    fail "--from $f: the first frame is not shown at $at ms as in the full run"
  # The soundtrack is the full run's from frame F's moment to the end of this run, sample for sample.
  end=$(tail -1 "from$f/log" | cut -d' ' -f1)
  python3 - full/track.wav "from$f/track.wav" "$at" "$end" <<'PY' ||
import sys
def pcm(name):
    data = open(name, 'rb').read()
    return data[data.find(b'data') + 8:]
full, part = pcm(sys.argv[1]), pcm(sys.argv[2])
at, end = (int(ms) * 441 // 10 for ms in sys.argv[3:5])
sys.exit(0 if len(part) == 2 * (end - at) > 0 and full[2 * at:2 * end] == part else 1)
PY
    fail "--from $f: the soundtrack is not the full run's from $at to $end ms"
  # The sounds it saved are the full run's, under the same numbers (the one current at F first).
  sounds=$(cd "from$f" && ls sound-*.wav)
  [ -n "$sounds" ] || fail "--from $f saved no sound"
  for sound in $sounds; do
    cmp -s "full/$sound" "from$f/$sound" || fail "--from $f: $sound is not the full run's"
  done
done
note "frames F-F+$span and the soundtrack from F on equal the full capture's for F in ${starts[*]}"
echo ok
