# Output that cannot be written is a clear error with exit code 1, found before the run
# where it can be; a pause ends with the next scripted key, or with an error when none is left.
source "$ZELT_E2E/lib.sh"
work_dir

mkdir taken
: >plain
refused=(
  "--wav $ZELT_WORK/missing/track.wav"
  "--wav $ZELT_WORK/taken"
  "--log $ZELT_WORK/missing/events.log"
  "--video $ZELT_WORK/missing/demo.mp4"
  "--out $ZELT_WORK/plain --save-frames"
  "--out /proc --save-frames"
  "--out /proc --save-sounds"
)
for args in "${refused[@]}"; do
  rc=0
  split_args "$args"
  "$ZELT_CAPTURE" --frames 3 --quiet "${args[@]}" >stdout 2>stderr || rc=$?
  [ "$rc" = 1 ] || fail "'$args' gave exit code $rc, not 1"
  [ "$(wc -l <stderr)" = 1 ] && grep -q '^zelt4027-capture: cannot ' stderr || fail "'$args' said: $(cat stderr)"
done
[ ! -e missing ] || fail "a refused path was created"

# A frame file that cannot be written during the run.
mkdir -p out && mkdir out/frame-00002.ppm
rc=0
"$ZELT_CAPTURE" --frames 3 --out out --save-frames --quiet 2>stderr || rc=$?
[ "$rc" = 1 ] || fail "an unwritable frame gave exit code $rc"
grep -q 'frame-00002.ppm' stderr || fail "the error does not name the frame: $(cat stderr)"

# Paused after frame 132 (P reaches the frame loop at 131); no frame can be shown while
# paused, so the key meant for frame 200 resumes it at once, and the run goes on.
"$ZELT_CAPTURE" --frames 300 --out p --key 100:P --key 200:P --log p.log --quiet 2>stderr ||
  fail "pause and resume failed: $(cat stderr)"
grep -q ' show 300$' p.log || fail "the run did not reach frame 300 after the pause"
[ "$(grep -c ' key 80$' p.log)" = 2 ] || fail "the two P keys are not both in the log"
# The same frames as a run whose pause is resumed in the same frame.
"$ZELT_CAPTURE" --frames 300 --out q --key 100:P --key 100:P --save-frames --quiet
"$ZELT_CAPTURE" --frames 300 --out p --key 100:P --key 200:P --save-frames --quiet
diff -r p q >/dev/null || fail "resuming at once and by a later key gave different frames"

rc=0
timeout 60 "$ZELT_CAPTURE" --frames 300 --out r --key 100:P --quiet 2>stderr || rc=$?
[ "$rc" = 1 ] || fail "a pause that nothing ends gave exit code $rc"
grep -q 'paused after frame 132' stderr || fail "the stalled pause was not reported: $(cat stderr)"
echo ok
