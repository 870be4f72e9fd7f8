# ZELT4027.exe under Wine in a real X server: window class and title, a 256 x 256 client
# area, the client area against the capture tool's frames, ESC and closing end it with 0.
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
screen_esc_close ZELT4027.exe
echo ok
