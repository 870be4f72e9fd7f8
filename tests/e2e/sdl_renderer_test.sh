# zelt4027 on each way of presenting (--renderer software: the window surface; accelerated:
# OpenGL, here Mesa's software one): at scale 3 the window shows capture frames enlarged
# exactly, pixel for pixel; resized to a size that is no multiple of the picture (as in
# fullscreen), it shows the picture at the largest whole factor that fits, centred on black,
# with the pointer mapped back to the picture's pixels; a window destroyed by another X
# client ends the program with exit code 0. Under a window manager F11 makes it fullscreen
# with the picture enlarged by a whole factor, centred, and Alt+Enter makes it a window again.
# A --scale larger than the display holds is reduced, and stderr says so.
source "$ZELT_E2E/lib.sh"
work_dir
start_sdl_xvfb xwin

launch() {
  started=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$ZELT_SDL" "$@" >"sdl-$how.out" 2>"sdl-$how.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 20) || fail "$how: no window titled ZELT4027 appeared: $(cat "sdl-$how.err")"
}

# The window is W x H; the picture should be at (X, Y), enlarged F times, on black. Takes
# screenshots until one shows a capture frame (one may catch the window while it is drawn).
check_picture() {
  local w="$1" h="$2" x="$3" y="$4" f="$5" try frames mouse px py
  [ "$(window_size "$id")" = "${w}x$h" ] || fail "$how: the window is $(window_size "$id"), not ${w}x$h"
  IFS=, read -r px py <<<"$(pointer_in "$id")"
  mouse="$(((px - x) >= 0 ? (px - x) / f : -((x - px + f - 1) / f))),$(((py - y) >= 0 ? (py - y) / f : -((y - py + f - 1) / f)))"
  frames=$((200 + 60 * $(seconds_since "$started")))
  "$ZELT_CAPTURE" --frames "$frames" --mouse "$mouse" --out frames --save-frames --quiet || fail "capture failed"
  for try in 1 2 3; do
    screenshot "$id" shot.rgb
    # The border is black, and the picture is made of F x F blocks of one colour each.
    [ "$(convert -size "${w}x$h" -depth 8 rgb:shot.rgb -fill black -draw "rectangle $x,$y $((x + 256 * f - 1)),$((y + 256 * f - 1))" -format '%[fx:maxima]' info:)" = 0 ] ||
      fail "$how: the window's border around the picture at $x,$y is not black"
    convert -size "${w}x$h" -depth 8 rgb:shot.rgb -crop "$((256 * f))x$((256 * f))+$x+$y" -sample 256x256 rgb:small.rgb
    convert -size 256x256 -depth 8 rgb:small.rgb -sample "$((256 * f))x$((256 * f))" rgb:big.rgb
    convert -size "${w}x$h" -depth 8 rgb:shot.rgb -crop "$((256 * f))x$((256 * f))+$x+$y" rgb:- | cmp -s - big.rgb ||
      fail "$how: the picture is not enlarged $f times with sharp pixels"
    if frame=$(matching_frame small.rgb frames); then
      note "$how: a ${w}x$h window showed $frame at $f x (pointer at $mouse)"
      rm -rf frames
      return 0
    fi
  done
  fail "$how: the ${w}x$h window shows none of the first $frames frames (pointer at $mouse)"
}

for how in software accelerated; do
  launch --scale 3 --renderer "$how"
  sleep 6
  check_picture 768 768 0 0 3
  # Still on the screen (a screenshot holds only what is visible) and in place, so that the
  # pointer stays where the program has it.
  xdotool windowsize "$id" 890 700
  sleep 0.5
  check_picture 890 700 189 94 2
  "$ZELT_XWIN" destroy "$id" || fail "could not destroy the window"
  wait_exit "$pid" 10
  [ "$exit_code" = 0 ] || fail "$how: a window destroyed by another client ended zelt4027 with '$exit_code': $(cat "sdl-$how.err")"
  [ ! -s "sdl-$how.err" ] || fail "$how: stderr says $(cat "sdl-$how.err")"
done

# F11 and Alt+Enter: fullscreen needs a window manager. The 1024 x 768 screen holds the picture
# 3 times enlarged, 128 pixels from the left; the pointer is moved there so that the program
# hears where it is.
if command -v openbox >/dev/null; then
  openbox >openbox.log 2>&1 &
  wm=$!
  e2e_pids+=("$wm")
  sleep 1
  for how in software accelerated; do
    launch --scale 2 --renderer "$how"
    sleep 6
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    xdotool key F11
    sleep 1
    xdotool mousemove 600 400
    sleep 0.3
    check_picture 1024 768 128 0 3
    xdotool key alt+Return
    sleep 1
    [ "$(window_size "$id")" = 512x512 ] || fail "$how: after Alt+Enter the window is $(window_size "$id"), not 512x512"
    press_key "$id" Escape
    wait_exit "$pid" 10
    [ "$exit_code" = 0 ] || fail "$how: ESC ended it with '$exit_code'"
  done
  kill "$wm"
  wait "$wm" 2>/dev/null || true
else
  note "openbox is not installed: fullscreen not checked"
fi

# The display is 1024 x 768: scale 3 is the largest that fits.
how=auto
launch --scale 32
[ "$(window_size "$id")" = 768x768 ] || fail "--scale 32 opened a $(window_size "$id") window"
grep -q '^zelt4027: --scale 32 does not fit the display (1024 x 768); using 3$' sdl-auto.err ||
  fail "--scale 32: stderr says $(cat sdl-auto.err)"
kill "$pid"
wait_exit "$pid" 5

rc=0
"$ZELT_SDL" --renderer gl >/dev/null 2>bad.err || rc=$?
[ "$rc" = 2 ] && grep -q '^usage: zelt4027' bad.err || fail "--renderer gl was not refused with the usage"
echo ok
