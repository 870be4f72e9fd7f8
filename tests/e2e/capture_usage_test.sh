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
  # shellcheck disable=SC2086
  "$ZELT_CAPTURE" $args --out "$ZELT_WORK/out" >stdout 2>stderr || rc=$?
  [ "$rc" = 2 ] || fail "'$args' gave exit code $rc, not 2"
  grep -q '^usage: zelt4027-capture' stderr || fail "'$args' printed no usage message"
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
)
for item in "${ranges[@]}"; do
  rc=0
  # shellcheck disable=SC2086
  "$ZELT_CAPTURE" ${item%%|*} --out "$ZELT_WORK/out" 2>stderr || rc=$?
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
  # shellcheck disable=SC2086
  "$ZELT_CAPTURE" --frames 3 $args --out "$ZELT_WORK/out" 2>stderr || rc=$?
  [ "$rc" = 2 ] && grep -q 'name the same file' stderr || fail "'$args' gave $rc and said: $(head -1 stderr)"
done
[ ! -e "$ZELT_WORK/out" ] || fail "a refused command line created the output directory"

# A video name that ffmpeg has no container for is refused before the run.
if command -v ffmpeg >/dev/null; then
  for name in v.xyz vid v.wav; do
    rc=0
    "$ZELT_CAPTURE" --video "$name" --log events.log --out "$ZELT_WORK/out" 2>stderr || rc=$?
    [ "$rc" = 2 ] && grep -q "ffmpeg cannot write" stderr || fail "--video $name gave $rc and said: $(head -1 stderr)"
    [ ! -e events.log ] && [ ! -e "$ZELT_WORK/out" ] || fail "--video $name was refused only after the run"
  done
fi

"$ZELT_CAPTURE" --help >stdout || fail "--help failed"
grep -q -- '--key FRAME:KEY' stdout || fail "--help does not describe --key"
echo ok
