# A file that cannot be written in full ends the run at once with exit code 1, names that file
# and says why, and leaves nothing under its name and no temporaries; the files written before
# it stay whole, and an output folder the run made and left empty goes.
source "$ZELT_E2E/lib.sh"
work_dir

frame_bytes=$((26 + 256 * 256 * 3))
# No temporaries and no partial frames are left in folder $1.
clean() {
  [ "$(ls -A "$1" | grep -c '^\.')" = 0 ] || fail "temporaries left in $1: $(ls -A "$1")"
  local f
  for f in "$1"/frame-*.ppm; do
    [ -f "$f" ] || continue
    [ "$(stat -c %s "$f")" = "$frame_bytes" ] || fail "$f is $(stat -c %s "$f") bytes"
  done
}
# Exit code 1 and one line naming $1 with the reason $2 on stderr.
failed_on() {
  [ "$rc" = 1 ] || fail "a failed $1 gave exit code $rc"
  [ "$(wc -l <stderr)" = 1 ] && grep -q "^zelt4027-capture: cannot write .*$1: $2\$" stderr ||
    fail "for $1 it said: $(cat stderr)"
}

# Files limited to 192 KiB (each frame would be 26 bytes short), too few descriptors for a
# frame beside the log, the log on a device that takes nothing. The output folders these runs
# made go again; one that was there stays.
mkdir there
cases=(
  "ulimit -f 192|--out there/small/er --save-frames|frame-00001.ppm|File too large"
  "ulimit -n 4|--out few --save-frames --log $ZELT_WORK/events.log|frame-00001.ppm|Too many open files"
  "true|--out devfull/a --log /dev/full|/dev/full|No space left on device"
)
for item in "${cases[@]}"; do
  IFS='|' read -r limit options name reason <<<"$item"
  split_args "$options"
  rc=0
  (exec 3>&- && eval "$limit" && "$ZELT_CAPTURE" --frames 3 "${args[@]}" --quiet 2>stderr) || rc=$?
  failed_on "$name" "$reason"
done
[ "$(ls -A)" = "$(printf 'stderr\nthere')" ] && [ -z "$(ls -A there)" ] || fail "the failed runs left: $(ls -AR)"

# A soundtrack cannot go to a pipe (its header comes last): refused at once, not once a
# reader comes.
mkfifo pipe
rc=0
timeout 10 "$ZELT_CAPTURE" --frames 3 --out piped --wav "$ZELT_WORK/pipe" --quiet 2>stderr || rc=$?
failed_on pipe "a soundtrack's header is written last, so it cannot go to a pipe or device"
rm pipe

# The soundtrack too large for the file limit: nothing under its name.
rc=0
mkdir wav
(ulimit -f 64 && "$ZELT_CAPTURE" --frames 200 --wav "$ZELT_WORK/wav/track.wav" --quiet 2>stderr) || rc=$?
failed_on track.wav "File too large"
[ -z "$(ls -A wav)" ] || fail "the failed soundtrack left: $(ls -A wav)"
# The limit falls in the soundtrack's last KiB, which is written only as the run ends, after
# the log is finished: the log does not stay either.
"$ZELT_CAPTURE" --frames 200 --wav "$ZELT_WORK/wav/track.wav" --quiet
limit=$((($(stat -c %s wav/track.wav) - 1) / 1024))
rm wav/track.wav
rc=0
(ulimit -f $limit && "$ZELT_CAPTURE" --frames 200 --wav "$ZELT_WORK/wav/track.wav" --log "$ZELT_WORK/wav/events.log" \
  --quiet 2>stderr) || rc=$?
failed_on track.wav "File too large"
[ -z "$(ls -A wav)" ] || fail "the soundtrack that failed last left: $(ls -A wav)"

# A disk that fills inside frame 3 (and a log cut at 4096 bytes): a small tmpfs, where mounting
# is permitted.
mkdir -p disk
if unshare -m mount -t tmpfs -o size=4096 tmpfs disk 2>/dev/null; then
  rc=0
  unshare -m bash -c 'mount -t tmpfs -o size=$((2 * '$frame_bytes' + 100000)) tmpfs disk && cd disk &&
    "$ZELT_CAPTURE" --frames 20 --out frames --save-frames --quiet 2>../stderr; rc=$?;
    ls -A frames >../kept; exit $rc' || rc=$?
  failed_on frame-00003.ppm "No space left on device"
  [ "$(tr '\n' ' ' <kept)" = "frame-00001.ppm frame-00002.ppm " ] || fail "the full disk kept: $(cat kept)"
  rc=0
  unshare -m bash -c 'mount -t tmpfs -o size=4096 tmpfs disk &&
    "$ZELT_CAPTURE" --frames 300 --out out --log "$PWD/disk/events.log" --quiet 2>stderr; rc=$?;
    ls -A disk >left; exit $rc' || rc=$?
  failed_on events.log "No space left on device"
  [ ! -s left ] || fail "the failed log left: $(cat left)"
else
  note "SKIP the full-disk cases: no tmpfs can be mounted here"
fi

# A frame whose name is taken by a folder: frame 1 stays, the run stops there.
mkdir -p out/frame-00002.ppm
rc=0
"$ZELT_CAPTURE" --frames 50 --out out --save-frames --save-sounds --wav "$ZELT_WORK/out/track.wav" \
  --log "$ZELT_WORK/out/events.log" --quiet 2>stderr || rc=$?
failed_on frame-00002.ppm "Is a directory"
clean out
[ "$(ls out | tr '\n' ' ')" = "frame-00001.ppm frame-00002.ppm sound-001.wav " ] ||
  fail "after the failed frame 2 the folder holds: $(ls out | tr '\n' ' ')"

# With the standard descriptors closed, no output takes one of them: the message of a run that
# stalls in a pause stays out of the log and the soundtrack.
for closing in "2>&-" "<&- >&- 2>&-" "<&- 2>&-"; do
  rm -rf closed
  rc=0
  eval '"$ZELT_CAPTURE" --frames 300 --key 20:P --out closed --log "$ZELT_WORK/closed/events.log" \
    --wav "$ZELT_WORK/closed/track.wav" --quiet' "$closing" || rc=$?
  [ "$rc" = 1 ] || fail "the stalled run with $closing gave exit code $rc"
  ! grep -qv '^[0-9]* \(show\|play\|stop\|key\|sleep\)' closed/events.log ||
    fail "with $closing the log holds: $(grep -v '^[0-9]* [a-z]' closed/events.log | head -2)"
  [ "$(stat -c %s closed/track.wav)" = $((44 + $(od -An -tu4 -j40 -N4 closed/track.wav | tr -d ' '))) ] ||
    fail "with $closing the soundtrack's data size does not match its file"
done

# Memory that runs out ends the run with exit code 1 at once: no temporaries, no whole-run
# outputs, and the frames written before it are whole (not frames of a demo missing a record).
# The sanitizers reserve more address space than any such limit allows.
limits="8000 10000 12000 16000 20000"
[ "${ZELT_SANITIZE:-OFF}" = OFF ] || { limits=""; note "SKIP the memory limits: a sanitized build"; }
"$ZELT_CAPTURE" --frames 300 --out plenty --save-frames --quiet
for limit in $limits; do
  rc=0
  (ulimit -v $limit && "$ZELT_CAPTURE" --frames 300 --out mem --save-frames --wav "$ZELT_WORK/mem/track.wav" \
    --log "$ZELT_WORK/mem/events.log" --quiet 2>stderr) || rc=$?
  if [ "$rc" = 0 ] || [ "$rc" = 127 ]; then
    note "$limit KiB of memory were enough, or too little to load the program"
    continue
  fi
  ran_out=$limit
  [ "$rc" = 1 ] && grep -q "^zelt4027-capture: out of memory" stderr || fail "$limit KiB gave $rc: $(cat stderr)"
  [ ! -e mem ] || [ -z "$(ls -A mem | grep -v '^frame-')" ] || fail "out of memory left: $(ls -A mem)"
  for f in mem/frame-*.ppm; do
    [ -e "$f" ] || continue
    cmp -s "$f" "plenty/${f#mem/}" || fail "$f, written with $limit KiB, is not the frame of a full run"
  done
  rm -rf mem
done
[ -z "$limits" ] || [ -n "${ran_out:-}" ] || fail "no memory limit of $limits KiB made the run run out"
echo ok
