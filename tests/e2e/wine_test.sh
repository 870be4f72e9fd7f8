# ZELT4027.exe under Wine in a real X server: window class and title, a 256 x 256 client
# area, the class's icon on the window and the version resource, the client area against
# the capture tool's frames, ESC and closing end it with 0.
source "$ZELT_E2E/lib.sh"
work_dir
[ -n "$ZELT_EXE" ] || skip "ZELT_WINDOWS_EXE is empty: build the windows preset and pass its ZELT4027.exe"
[ -f "$ZELT_EXE" ] || fail "$ZELT_EXE does not exist"
[ -f "$ZELT_PROBE" ] || fail "the probe $ZELT_PROBE does not exist"
[ -n "$ZELT_XWIN" ] || skip "the X helper xwin was not built (X11 headers missing)"
need wine wineserver
start_xvfb

launch() {
  started=$(date +%s.%N)
  wine "$ZELT_EXE" >"wine$run.out" 2>"wine$run.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 60) || fail "no window titled ZELT4027 appeared: $(tail -5 "wine$run.err")"
}

run=1
launch
report=$(wine "$ZELT_PROBE" wait 20 2>/dev/null | tr -d '\r') || fail "the probe found no window: $report"
note "$report"
case "$report" in
  "class=ZELT4027 title=ZELT4027 client=256x256 "*) ;;
  *) fail "unexpected window: $report" ;;
esac
[ "$(window_size "$id")" = 256x256 ] || fail "the X window of the client area is $(window_size "$id")"

# The class loads its icon by name from the program's resources; Wine hands it to the window
# manager (without it, Wine's default icon): its 32 x 32 picture is the build's icon.
icon="$ZELT_BUILD/icons/hicolor/32x32/apps/zelt4027.png"
[ -f "$icon" ] || fail "no rendered icon $icon"
convert "$icon" -depth 8 rgb:- | od -An -v -tx1 | tr -s ' \n' '\n\n' | grep . | paste -d '' - - - >want-icon.txt
xprop -id "$id" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' |
  awk 'NR == 1 { w = $1 } NR == 2 { h = $1 } NR > 2 && NR <= 2 + w * h { printf "%06x\n", $1 % 16777216 }
       END { if (w != 32 || h != 32) exit 1 }' >window-icon.txt || fail "the window's first icon is not 32 x 32"
cmp -s want-icon.txt window-icon.txt || fail "the window's icon is not the program's ($(diff want-icon.txt window-icon.txt | grep -c '^>') pixels differ)"
note "the window has the program's icon"

# The version resource reads back with the project's version.
version=$(wine "$ZELT_PROBE" version "$(winepath -w "$ZELT_EXE")" 2>/dev/null | tr -d '\r') || fail "no version resource: $version"
for line in "version=$ZELT_VERSION.0" "ProductName=ZELT4027" "ProductVersion=$ZELT_VERSION" "FileVersion=$ZELT_VERSION"; do
  grep -qx "$line" <<<"$version" || fail "the version resource lacks $line: $(echo $version)"
done
grep -q '^FileDescription=.' <<<"$version" || fail "the version resource has no description"
note "version resource: $(echo $version)"
screen_esc_close ZELT4027.exe
echo ok
