# What the read-mes and manual pages state where the programs state it too: the part table,
# the first cycle's end and the clips of one part against --list-parts, the version in the
# file names against --version, and every option they name against the programs' --help.
source "$ZELT_E2E/lib.sh"
work_dir
source_dir=$(cd "$ZELT_E2E/../.." && pwd)
readme="$source_dir/README.md"
packaged="$ZELT_BUILD/package/README"
pages=("$source_dir/hosts/capture/zelt4027-capture.1.in" "$source_dir/hosts/sdl/zelt4027.1.in")
[ -f "$packaged" ] || fail "no $packaged"

"$ZELT_CAPTURE" --list-parts >parts || fail "--list-parts failed"
# The README's table: a row of names, then each one's first frame and frames shown.
awk -F'|' '
  function cells(into,  i) { for (i = 3; i < NF; i++) { gsub(/ /, "", $i); into[i] = $i } }
  /^\| *\| *start-up *\|/ { cells(name); n = NF; name[3] = "startup" }
  /^\| *first frame *\|/ { cells(first) }
  /^\| *frames shown *\|/ { cells(shown) }
  END { for (i = 3; i < n; i++) print name[i], first[i], shown[i] }' "$readme" >documented
[ -s documented ] || fail "the README has no part table"
diff documented parts >parts.diff || fail "the README's part table against --list-parts: $(cat parts.diff)"

# The first cycle's last frame, and the second cycle's part A, wherever a document names them.
read -r cycle_end a2 < <(awk '$1 == "startup" { s = $3 } $1 == "A" { a = $2 } { end = $2 + $3 - 1 } END { print end, a + end - s }' parts)
flat() { tr '\n' ' ' <"$1" | sed 's/\\//g; s/\.[A-Z][A-Z]* / /g'; }
ends=$( (flat "$readme"; flat "${pages[0]}") | grep -oP '(cycle ends at frame|full cycle is|full cycle,) \K[0-9]+' | sort -u)
[ "$ends" = "$cycle_end" ] || fail "the documents end the first cycle at $(echo $ends), --list-parts at $cycle_end"
seconds=$( (flat "$readme"; flat "${pages[0]}") | grep -oP 'A2\W[^0-9]{0,60}?frame \K[0-9]+' | sort -u)
[ "$seconds" = "$a2" ] || fail "the documents put A2 at frame $(echo $seconds), --list-parts at $a2"

# A clip of one part ends at the part's last frame.
while read -r part last; do
  want=$(awk -v p="$part" '$1 == p { print $2 + $3 - 1 }' parts)
  [ "$last" = "$want" ] || fail "a document clips part $part at frame $last, --list-parts ends it at $want"
done < <(for doc in "$readme" "$packaged" "${pages[@]}"; do flat "$doc"; done |
  grep -oP -- '--from [A-E] --frames [0-9]+' | awk '{ print $2, $4 }')

# Every version in a released file's name is the programs' own.
version=$("$ZELT_CAPTURE" --version) || fail "--version failed"
version=${version##* }
[ "$version" = "$ZELT_VERSION" ] || fail "--version says $version, the project $ZELT_VERSION"
named=$(grep -oiP 'zelt4027(-capture)?[-_]\K[0-9]+\.[0-9]+\.[0-9]+' "$readme" | sort -u)
[ "$named" = "$version" ] || fail "the README's file names carry the versions $(echo $named), not $version"
grep -qx "ZELT4027 $version" "$packaged" || fail "the packages' read-me does not name version $version"

# Every option named is one of the programs'.
[ -n "$ZELT_SDL" ] || skip "zelt4027 was not built: its options cannot be checked"
known=$( ("$ZELT_CAPTURE" --help; "$ZELT_SDL" --help) | grep -o -- '--[a-z][a-z-]*' | sort -u)
for doc in "$readme" "$packaged"; do
  unknown=$(grep -o -- '--[a-z][a-z-]*' "$doc" | sort -u | comm -23 - <(echo "$known"))
  [ -z "$unknown" ] || fail "$doc names options no program has: $(echo $unknown)"
done
echo ok
