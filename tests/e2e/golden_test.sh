# The first cycle's frames and soundtrack match the checked-in hashes of golden.sha256
# (rewritten only by tools/update-golden.sh).
source "$ZELT_E2E/lib.sh"
source "$ZELT_E2E/golden.sh"
work_dir

table="$ZELT_E2E/golden.sha256"
"$ZELT_CAPTURE" --save-frames --out out --wav out/soundtrack.wav --quiet 2>capture.err ||
  fail "the capture failed: $(cat capture.err)"

checked=0
differ=()
while read -r want name; do
  case "$want" in '#'* | '') continue ;; esac
  checked=$((checked + 1))
  if ! have=$(golden_hash out "$name" 2>/dev/null); then
    differ+=("$name (missing)")
  elif [ "$name" = all-frames ]; then
    [ "$have" = "$want" ] || differ+=("all-frames (one frame or more of the cycle)")
  elif [ "$have" != "$want" ]; then
    differ+=("$name")
    cp "out/$name" "differs-$name"
  fi
done <"$table"
# The frames take most of a gigabyte; only those that differ are kept, beside out/.
rm -rf out
[ "$checked" -gt 0 ] || fail "$table lists nothing"
[ ${#differ[@]} = 0 ] ||
  fail "${#differ[@]} of $checked differ from $table: ${differ[*]} (copies in $ZELT_WORK)"
echo "ok: all $checked hashes match"
