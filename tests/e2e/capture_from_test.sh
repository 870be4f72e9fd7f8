# --from F: a capture that begins at shown frame F writes the frames, sounds and soundtrack of a
# full run from that moment on, numbered and timed as in the full run. The frames before F
# are drawn only where a later frame can show them, so the starts include the moments that
# test it: in the first frames of a later cycle's part B (whose trail comes from the part B
# before), the second frame of a part's fade-out, the last frame of one, and keys after F.
source "$ZELT_E2E/lib.sh"
work_dir
need python3

# Second cycle: B2's first frames 5223 to 5254, C2's fade-out 5973 to 6004, D2's from 6905.
starts=(1 98 131 1663 2595 3377 4409 5226 5250 5974 6936 9000)
span=50  # frames after F that must match as well
last=9000

# Only the frames F..F+span of a full run are kept: it shows thousands of frames, and this keeps
# the disk use small while it writes them.
full_run() {  # DIR LAST [--key ...]: a run from the start to frame LAST, keeping the frames in $keep
  local dir=$1 last_frame=$2 pid
  shift 2
  "$ZELT_CAPTURE" --frames "$last_frame" "$@" --out "$dir" --save-frames --save-sounds --wav "$dir/track.wav" \
    --log "$dir/log" --quiet 2>"$dir.err" &
  pid=$!
  e2e_pids+=("$pid")
  while kill -0 "$pid" 2>/dev/null; do
    sweep "$dir"
    sleep 0.2
  done
  wait "$pid" || fail "the full capture to $last_frame failed: $(cat "$dir.err")"
  sweep "$dir"
}
sweep() {
  [ -d "$1" ] || return 0
  comm -23 <(cd "$1" && ls | grep '^frame-.*\.ppm$' | sort) <(echo "$keep") | (cd "$1" && xargs -r rm -f)
}
keep=$(for f in "${starts[@]}"; do seq -f 'frame-%05g.ppm' "$f" $((f + span)); done | sort -u)
full_run full $((last + span))

# Captures --from F up to F + span (with the given keys) and compares it with the run in DIR.
compare_from() {  # DIR F [--key ...]
  local full=$1 f=$2 out="$1-from$2"
  shift 2
  "$ZELT_CAPTURE" --from "$f" --frames $((f + span)) "$@" --out "$out" --save-frames --save-sounds \
    --wav "$out/track.wav" --log "$out/log" --quiet 2>"$out.err" || fail "--from $f failed: $(cat "$out.err")"
  want=$(seq -f 'frame-%05g.ppm' "$f" $((f + span)))
  [ "$(cd "$out" && ls frame-*.ppm)" = "$want" ] || fail "--from $f did not write exactly frames $f-$((f + span))"
  for frame in $want; do
    cmp -s "$full/$frame" "$out/$frame" || fail "--from $f: $frame differs from the full capture's"
  done
  # The log is the full run's from frame F's moment on (the sound current then comes first).
  at=$(awk -v f="$f" '$2 == "show" && $3 == f { print $1; exit }' "$full/log")
  [ "$(awk '$2 == "show" { print; exit }' "$out/log")" = "$at show $f" ] ||
    fail "--from $f: the first frame is not shown at $at ms as in the full run"
  # The soundtrack is the full run's from frame F's moment to the end of this run, sample for sample.
  end=$(tail -1 "$out/log" | cut -d' ' -f1)
  python3 - "$full/track.wav" "$out/track.wav" "$at" "$end" <<'PY' ||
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
  sounds=$(cd "$out" && ls sound-*.wav)
  [ -n "$sounds" ] || fail "--from $f saved no sound"
  for sound in $sounds; do
    cmp -s "$full/$sound" "$out/$sound" || fail "--from $f: $sound is not the full run's"
  done
}

for f in "${starts[@]}"; do compare_from full "$f"; done
note "frames F-F+$span and the soundtrack from F on equal the full capture's for F in ${starts[*]}"

# Keys after F: glare, blur, white, fade and a skip to the next part, from inside B2's first frames.
f=5226
keys=(--key 5230:G --key 5234:B --key 5238:W --key 5242:F --key 5246:SPACE)
keep=$(seq -f 'frame-%05g.ppm' "$f" $((f + span)))
full_run keyed $((f + span)) "${keys[@]}"
compare_from keyed "$f" "${keys[@]}"
note "with keys after $f as well"
echo ok
