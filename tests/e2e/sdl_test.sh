# zelt4027 in a real X server: title and class, the client area at scale 1 against the
# capture tool's frames, ESC and closing the window both end it with exit code 0.
source "$ZELT_E2E/lib.sh"
work_dir
[ -n "$ZELT_SDL" ] || skip "zelt4027 was not built (SDL2 missing)"
[ -n "$ZELT_XWIN" ] || skip "the X helper xwin was not built (X11 headers missing)"
start_xvfb

# Libraries under SDL (D-Bus, the X libraries) keep memory until the process ends, and so
# does the demo, which releases nothing: leak reports at exit say nothing here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

launch() {
  started=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$ZELT_SDL" --scale 1 "$@" >"sdl$run.out" 2>"sdl$run.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 20) || fail "no window titled ZELT4027 appeared: $(cat "sdl$run.err")"
}

run=1
launch
xprop -id "$id" WM_CLASS | grep -q '"ZELT4027"' || fail "window class: $(xprop -id "$id" WM_CLASS)"
[ "$(window_size "$id")" = 256x256 ] || fail "client area is $(window_size "$id"), not 256x256"
screen_esc_close zelt4027

# Without any display: one clear line and exit code 2.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$ZELT_SDL" --no-sound >nodisplay.out 2>nodisplay.err || rc=$?
[ "$rc" = 2 ] || fail "without a display the exit code is $rc, not 2"
[ "$(wc -l <nodisplay.err)" = 1 ] || fail "without a display stderr is not one line: $(cat nodisplay.err)"
grep -qi display nodisplay.err || fail "the message does not mention the display: $(cat nodisplay.err)"

# Bad options: usage and exit code 2.
rc=0
"$ZELT_SDL" --scale 0 >/dev/null 2>bad.err || rc=$?
[ "$rc" = 2 ] && grep -q '^usage: zelt4027' bad.err || fail "--scale 0 was not refused with the usage"
echo ok
