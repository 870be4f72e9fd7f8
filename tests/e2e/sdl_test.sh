# zelt4027 in a real X server: title and class, the F12 screenshot against the capture tool's
# frame of the same number, the client area at scale 1 against the capture tool's frames,
# ESC and closing the window both end it with exit code 0; the messages without a display, of
# --help and --version that cannot be written, and of bad options.
source "$ZELT_E2E/lib.sh"
work_dir
start_sdl_xvfb xwin

launch() {
  started=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$ZELT_SDL" --scale 1 "$@" >"sdl$run.out" 2>"sdl$run.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 20) || fail "no window titled ZELT4027 appeared: $(cat "sdl$run.err")"
}

export XDG_PICTURES_DIR="$ZELT_WORK/pictures"
mkdir -p "$XDG_PICTURES_DIR"
run=1
launch
xprop -id "$id" WM_CLASS | grep -q '"ZELT4027"' || fail "window class: $(xprop -id "$id" WM_CLASS)"
[ "$(window_size "$id")" = 256x256 ] || fail "client area is $(window_size "$id"), not 256x256"

# F12 past the start-up pauses, in a part: the saved picture is the capture tool's frame of
# the number in its name.
sleep 6
press_key "$id" F12
for i in $(seq 100); do grep -q '^zelt4027: saved' sdl1.err && break; sleep 0.05; done
shot=$(sed -n 's/^zelt4027: saved //p' sdl1.err)
[ -n "$shot" ] || fail "F12 saved nothing: $(cat sdl1.err)"
case "$shot" in
  "$XDG_PICTURES_DIR"/zelt4027-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]-frame-[0-9]*.png) ;;
  *) fail "the screenshot is named $shot" ;;
esac
[ "$(ls "$XDG_PICTURES_DIR")" = "$(basename "$shot")" ] || fail "the pictures folder holds $(ls -a "$XDG_PICTURES_DIR")"
number=${shot##*-frame-}
number=$((10#${number%.png}))
[ "$number" -gt 98 ] || fail "F12 came at frame $number, still in the start-up"
"$ZELT_CAPTURE" --frames "$number" --mouse "$(pointer_in "$id")" --out shot-frames --save-frames --quiet ||
  fail "capture failed"
expected=$(printf 'shot-frames/frame-%05d.ppm' "$number")
convert "$shot" -depth 8 rgb:shot-png.rgb
[ "$(stat -c %s shot-png.rgb)" = $((256 * 256 * 3)) ] || fail "the screenshot is not 256 x 256"
tail -c $((256 * 256 * 3)) "$expected" | cmp -s - shot-png.rgb ||
  fail "the screenshot $shot is not frame $number of the capture tool ($(matching_frame shot-png.rgb shot-frames || echo none) matches)"
note "F12 saved frame $number, equal to the capture tool's"
rm -rf shot-frames
screen_esc_close zelt4027

# Without a display, or with one named that is not there: one line that says which, exit code 2.
free=100
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
while IFS='|' read -r display expected; do
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY ${display:+DISPLAY=$display} SDL_VIDEODRIVER= "$ZELT_SDL" --no-sound \
    >nodisplay.out 2>nodisplay.err || rc=$?
  [ "$rc" = 2 ] || fail "DISPLAY '$display': the exit code is $rc, not 2"
  [ "$(cat nodisplay.err)" = "$expected" ] || fail "DISPLAY '$display': stderr says $(cat nodisplay.err)"
done <<EOF
|zelt4027: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set
:$free|zelt4027: cannot open the display :$free (DISPLAY)
EOF

# --help lists the keys; it and --version fail with exit code 1 when they cannot be written.
"$ZELT_SDL" --help >help.txt || fail "--help failed"
for key in F11 F12 'M  ' '- and +' Esc Space; do grep -q -e "$key" help.txt || fail "--help does not name $key"; done
for option in --help --version; do
  rc=0
  "$ZELT_SDL" "$option" >/dev/full 2>full.err || rc=$?
  [ "$rc" = 1 ] && grep -q 'No space left on device' full.err || fail "$option into a full disk: exit code $rc, $(cat full.err)"
done

# Bad options: what is wrong and where to look, exit code 2.
rc=0
"$ZELT_SDL" --scale 0 >/dev/null 2>bad.err || rc=$?
[ "$rc" = 2 ] && [ "$(wc -l <bad.err)" = 2 ] && grep -q '^usage: zelt4027.*--help' bad.err ||
  fail "--scale 0 was not refused in two lines: $(cat bad.err)"
echo ok
