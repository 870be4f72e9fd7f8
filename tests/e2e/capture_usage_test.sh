# Bad arguments give the usage message and exit code 2; --help gives it with 0.
source "$ZELT_E2E/lib.sh"
work_dir

bad=(
  "--frames" "--frames 0" "--frames -3" "--frames 12x" "--out" "--wav" "--video" "--log"
  "--key" "--key 5" "--key x:A" "--key 5:" "--key 5:ENTER" "--key 5:300" "--mouse 1" "--mouse 1,y"
  "--bogus" "frames"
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

"$ZELT_CAPTURE" --help >stdout || fail "--help failed"
grep -q -- '--key FRAME:KEY' stdout || fail "--help does not describe --key"
echo ok
