# A file that cannot be written in full ends the run at once with exit code 1, names that file,
# and leaves nothing under its name and no temporaries; the files written before it stay whole.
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
# Exit code 1 and one line naming $1 on stderr.
failed_on() {
  [ "$rc" = 1 ] || fail "a failed $1 gave exit code $rc"
  [ "$(wc -l <stderr)" = 1 ] && grep -q "^zelt4027-capture: cannot write .*$1\$" stderr || fail "for $1 it said: $(cat stderr)"
}

# Files limited to 192 KiB: each frame would be 26 bytes short.
rc=0
(ulimit -f 192 && "$ZELT_CAPTURE" --frames 3 --out small --save-frames --quiet 2>stderr) || rc=$?
failed_on frame-00001.ppm
[ -z "$(ls -A small)" ] || fail "the failed run left: $(ls -A small)"

# The log on a device that takes nothing.
rc=0
"$ZELT_CAPTURE" --frames 3 --out devfull --log /dev/full --quiet 2>stderr || rc=$?
failed_on /dev/full

# The soundtrack too large for the file limit: nothing under its name.
rc=0
(ulimit -f 64 && "$ZELT_CAPTURE" --frames 200 --out wav --wav "$ZELT_WORK/wav/track.wav" --quiet 2>stderr) || rc=$?
failed_on track.wav
[ -z "$(ls -A wav)" ] || fail "the failed soundtrack left: $(ls -A wav)"

# A disk that fills inside frame 3 (and a log cut at 4096 bytes): a small tmpfs, where mounting
# is permitted.
mkdir -p disk
if unshare -m mount -t tmpfs -o size=4096 tmpfs disk 2>/dev/null; then
  rc=0
  unshare -m bash -c 'mount -t tmpfs -o size=$((2 * '$frame_bytes' + 100000)) tmpfs disk && cd disk &&
    "$ZELT_CAPTURE" --frames 20 --out frames --save-frames --quiet 2>../stderr; rc=$?;
    ls -A frames >../kept; exit $rc' || rc=$?
  failed_on frame-00003.ppm
  [ "$(tr '\n' ' ' <kept)" = "frame-00001.ppm frame-00002.ppm " ] || fail "the full disk kept: $(cat kept)"
  rc=0
  unshare -m bash -c 'mount -t tmpfs -o size=4096 tmpfs disk &&
    "$ZELT_CAPTURE" --frames 300 --out out --log "$PWD/disk/events.log" --quiet 2>stderr; rc=$?;
    ls -A disk >left; exit $rc' || rc=$?
  failed_on events.log
  [ ! -s left ] || fail "the failed log left: $(cat left)"
else
  note "SKIP the full-disk cases: no tmpfs can be mounted here"
fi

# A frame whose name is taken by a folder: frame 1 stays, the run stops there.
mkdir -p out/frame-00002.ppm
rc=0
"$ZELT_CAPTURE" --frames 50 --out out --save-frames --save-sounds --wav "$ZELT_WORK/out/track.wav" \
  --log "$ZELT_WORK/out/events.log" --quiet 2>stderr || rc=$?
failed_on frame-00002.ppm
clean out
[ "$(ls out | tr '\n' ' ')" = "frame-00001.ppm frame-00002.ppm sound-001.wav " ] ||
  fail "after the failed frame 2 the folder holds: $(ls out | tr '\n' ' ')"
echo ok
