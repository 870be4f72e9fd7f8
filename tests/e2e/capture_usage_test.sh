# Bad arguments give the usage message and exit code 2 before anything is made; --help gives
# it with 0.
source "$ZELT_E2E/lib.sh"
work_dir

bad=(
  "--frames" "--frames 0" "--frames -3" "--frames 12x" "--out" "--wav" "--video" "--log"
  "--key" "--key 5" "--key x:A" "--key 5:" "--key 5:ENTER" "--key 5:300" "--mouse 1" "--mouse 1,y"
  "--bogus" "frames" "--video-scale 2" "--video v.mp4 --video-scale 0" "--video v.mp4 --video-scale 9"
  "--frame-format" "--frame-format jpg" "--from" "--from 0" "--from F" "--from A0" "--from b-1" "--from 1000000001"
)
for args in "${bad[@]}"; do
  rc=0
  split_args "$args"
  "$ZELT_CAPTURE" "${args[@]}" --out "$ZELT_WORK/out" >stdout 2>stderr || rc=$?
  [ "$rc" = 2 ] || fail "'$args' gave exit code $rc, not 2"
  [ "$(wc -l <stderr)" = 2 ] && [ "$(tail -1 stderr)" = "zelt4027-capture: see --help for the options" ] ||
    fail "'$args' did not say what is wrong and where the options are: $(cat stderr)"
  [ ! -s stdout ] || fail "'$args' wrote to stdout"
done
[ ! -e "$ZELT_WORK/out" ] || fail "a refused command line created the output directory"

# Values out of range name the range.
ranges=(
  "--frames 1000000001|--frames needs a whole number from 1 to 1000000000"
  "--key 99999999999:SPACE|FRAME is a whole number from 0 to 1000000000"
  "--mouse 100001,0|X and Y are each a whole number from -100000 to 100000"
  "--video v.mp4 --video-scale 12|--video-scale needs a whole number from 1 to 8"
  "--from 9 --frames 5|--frames 5 is before --from 9"
  "--from E --frames 3000|--frames 3000 is before --from 3377"
  "--key 2594:G --from D|--key after frame 2594 is before --from 2595"
  "--key 0:G --from 2|--key after frame 0 is before --from 2"
  "--key 5000:P --frames 300|--key after frame 5000 is not before --frames 300"
  "--key 300:P --frames 300|--key after frame 300 is not before --frames 300"
  "--from C --key 4408:P|--key after frame 4408 is not before --frames 4408"
)
for item in "${ranges[@]}"; do
  rc=0
  split_args "${item%%|*}"
  "$ZELT_CAPTURE" "${args[@]}" --out "$ZELT_WORK/out" 2>stderr || rc=$?
  [ "$rc" = 2 ] && grep -qF -- "${item#*|}" stderr || fail "'${item%%|*}' gave $rc and said: $(head -1 stderr)"
done

# Outputs that name one file, by the same path or through a link.
: >x
ln x hard
ln -s x soft
same=(
  "--wav same.mp4 --video same.mp4" "--log x --wav x" "--log x --wav ./x" "--log x --video $ZELT_WORK/x"
  "--wav x --log hard" "--video soft --log x" "--log sub/../y --wav y"
)
for args in "${same[@]}"; do
  rc=0
  split_args "$args"
  "$ZELT_CAPTURE" --frames 3 "${args[@]}" --out "$ZELT_WORK/out" 2>stderr || rc=$?
  [ "$rc" = 2 ] && grep -q 'name the same file' stderr || fail "'$args' gave $rc and said: $(head -1 stderr)"
done
[ ! -e "$ZELT_WORK/out" ] || fail "a refused command line created the output directory"

# An output that is, or may become, one of the run's own frames or sounds in the output folder.
mkdir -p d
ln -s d dl
own=(
  "--save-frames --wav d/frame-00001.ppm|frames" "--save-frames --log $ZELT_WORK/d/frame-04408.ppm|frames"
  "--save-frames --frame-format png --video d/frame-00007.png|frames" "--save-frames --wav dl/frame-00002.ppm|frames"
  "--from 2000 --frames 2100 --save-frames --log d/frame-02100.ppm|frames"
  "--from 99999 --frames 100000 --save-frames --wav d/frame-100000.ppm|frames"
  "--save-sounds --log d/sound-001.wav|sounds" "--save-sounds --wav d/./sound-1000.wav|sounds"
)
for item in "${own[@]}"; do
  rc=0
  split_args "${item%%|*}"
  "$ZELT_CAPTURE" --out d "${args[@]}" 2>stderr || rc=$?
  [ "$rc" = 2 ] && grep -q "is one of the ${item#*|} --save-${item#*|} writes" stderr ||
    fail "'${item%%|*}' gave $rc and said: $(head -1 stderr)"
done
[ -z "$(ls -A d)" ] || fail "a refused command line wrote: $(ls -A d)"
# Names beside them that the run never writes.
for args in "--save-frames --wav d/frame-00001.png" "--save-frames --wav d/frame-0001.ppm" \
  "--save-frames --wav d/frame-00004.ppm" "--save-sounds --log d/sound-000.wav" "--wav d/frame-00001.ppm"; do
  split_args "$args"
  "$ZELT_CAPTURE" --frames 3 --out d "${args[@]}" --quiet 2>stderr || fail "'$args' was refused: $(head -1 stderr)"
  rm -rf d/*
done
"$ZELT_CAPTURE" --frames 3 --key 0:SPACE --quiet --out d || fail "a key before the first frame was refused"

# Printed output that cannot be written: exit code 1 with the reason.
for option in --help --version --list-parts; do
  for to in ">/dev/full" ">&-"; do
    rc=0
    eval '"$ZELT_CAPTURE" $option' "$to" 2>stderr || rc=$?
    [ "$rc" = 1 ] && grep -q "^zelt4027-capture: cannot write the standard output: ." stderr ||
      fail "$option $to gave $rc and said: $(head -1 stderr)"
  done
done

# A video name that ffmpeg has no container for is refused before the run.
if command -v ffmpeg >/dev/null; then
  for name in v.xyz vid v.wav; do
    rc=0
    "$ZELT_CAPTURE" --video "$name" --log events.log --out "$ZELT_WORK/out" 2>stderr || rc=$?
    [ "$rc" = 2 ] && grep -q "; the video can be .mp4, " stderr || fail "--video $name gave $rc and said: $(head -1 stderr)"
    [ ! -e events.log ] && [ ! -e "$ZELT_WORK/out" ] || fail "--video $name was refused only after the run"
  done
fi

# With TMPDIR naming no folder, ffmpeg's trial goes to /tmp, not into the current folder (an
# ffmpeg on the PATH that only notes its arguments).
mkdir -p fake here
printf '#!/bin/sh\necho "$*" >>"%s/trials"\n' "$ZELT_WORK" >fake/ffmpeg
chmod +x fake/ffmpeg
(cd here && PATH="$ZELT_WORK/fake:$PATH" TMPDIR="$ZELT_WORK/missing" "$ZELT_CAPTURE" --frames 2 --video v.mp4 \
  --out "$ZELT_WORK/out" --quiet 2>/dev/null) || true
head -1 trials | grep -q " /tmp/\.zelt4027-capture\.[^ ]*$" ||
  fail "with TMPDIR missing, the trial ran as: $(head -1 trials)"
rm -rf out

"$ZELT_CAPTURE" --help >stdout || fail "--help failed"
grep -q -- '--key FRAME:KEY' stdout || fail "--help does not describe --key"
echo ok
