# Helpers for the whole-program tests (sourced by each *_test.sh).
set -euo pipefail

e2e_pids=()
e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
note() { echo "-- $*"; }

# A fresh scratch directory for this test.
work_dir() {
  rm -rf "$ZELT_WORK"
  mkdir -p "$ZELT_WORK"
  cd "$ZELT_WORK"
}

# Splits the command-line case $1 at its blanks into the array args, keeping each mention of
# the scratch directory whole, so that a table of cases holds in a folder whose path has blanks.
split_args() {
  local marked=${1//"$ZELT_WORK"/$'\x01'}
  read -ra args <<<"$marked"
  args=("${args[@]//$'\x01'/$ZELT_WORK}")
}

need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"; done
}

# Starts an X server of its own on a free display and points DISPLAY at it.
start_xvfb() {
  need Xvfb xdotool xwininfo xprop import
  local file="$ZELT_WORK/xvfb-display"
  : >"$file"
  # -noreset: the server would reset when its last client leaves, refusing the next for a while.
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$file" 2>"$ZELT_WORK/xvfb.log" &
  e2e_pids+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$file" ] && break
    sleep 0.05
  done
  [ -s "$file" ] || fail "Xvfb did not start: $(cat "$ZELT_WORK/xvfb.log")"
  export DISPLAY=":$(tr -d '[:space:]' <"$file")"
  unset WAYLAND_DISPLAY
}

# Prints the id of the visible top-level window titled exactly $1, waiting up to $2 seconds.
wait_for_window() {
  local name="$1" seconds="$2" id="" i
  for i in $(seq $((seconds * 20))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end and sets exit_code
# to its exit code, or to "timeout" (then the process is killed). Not for use in $(...).
wait_exit() {
  local pid="$1" seconds="$2" i
  exit_code=timeout
  for i in $(seq $((seconds * 20))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_code=0
      wait "$pid" || exit_code=$?
      return 0
    fi
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
}

# Presses a key in window $1 the way a user does: the window gets the focus, then the key.
press_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.1
  xdotool key "$2"
}

# The pointer's position relative to the top-left corner of window $1, as "X,Y" (the
# pointer cannot always be moved in Xvfb, so tests replay it where it is).
pointer_in() {
  local wx wy px py
  wx=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {print $4}')
  wy=$(xwininfo -id "$1" | awk '/Absolute upper-left Y:/ {print $4}')
  eval "$(xdotool getmouselocation --shell)"
  echo "$((X - wx)),$((Y - wy))"
}

window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# The client area of window $1 as raw 24-bit RGB in file $2.
screenshot() { import -window "$1" -depth 8 "rgb:$2"; }

# Succeeds when the raw RGB picture $1 equals the pixels of one of the PPM frames in $2;
# prints that frame's name.
matching_frame() {
  local shot
  shot=$(md5sum <"$1" | cut -d' ' -f1)
  local size
  size=$(stat -c %s "$1")
  local f
  for f in "$2"/frame-*.ppm; do
    if [ "$(tail -c "$size" "$f" | md5sum | cut -d' ' -f1)" = "$shot" ]; then
      basename "$f"
      return 0
    fi
  done
  return 1
}

# Seconds since $1 (a `date +%s.%N` stamp), rounded up.
seconds_since() { awk -v s="$1" -v n="$(date +%s.%N)" 'BEGIN { d = n - s; print (d == int(d)) ? d : int(d) + 1 }'; }

# The rest of a window test, with the caller's launch (it sets started, pid and id, and
# names its output files by $run) and run 1 already launched: the client area against
# the capture tool's frames, ESC ending run 1, then run 2 ended by closing its window,
# both with exit code 0. $1 names the program in messages.
screen_esc_close() {
  sleep 0.5
  screenshot "$id" shot.rgb
  local frames mouse frame
  frames=$((100 + 60 * $(seconds_since "$started")))
  mouse=$(pointer_in "$id")
  "$ZELT_CAPTURE" --frames "$frames" --mouse "$mouse" --out frames --save-frames --quiet || fail "capture failed"
  frame=$(matching_frame shot.rgb frames) || fail "the window shows none of the first $frames frames"
  note "the window showed $frame (pointer at $mouse)"
  rm -rf frames
  press_key "$id" Escape
  wait_exit "$pid" 10
  [ "$exit_code" = 0 ] || fail "ESC ended $1 with '$exit_code', not exit code 0"

  run=2
  launch
  # A close request waits in the queue until the frame loop pumps it: let the start-up
  # pauses (over four seconds) pass first.
  sleep 5
  "$ZELT_XWIN" close "$id" || fail "could not ask the window to close"
  wait_exit "$pid" 15
  [ "$exit_code" = 0 ] || fail "closing the window ended $1 with '$exit_code', not exit code 0"
}

# For the window program's tests: skips where zelt4027 (or, given xwin, the X helper) was not
# built, and starts an X server (of screen $2 when given). The program's settings live in the
# scratch directory, not the user's. Libraries under SDL (D-Bus, the X libraries) keep memory
# until the process ends, and so does the demo, which releases nothing: leak reports at exit say
# nothing here.
start_sdl_xvfb() {
  [ -n "$ZELT_SDL" ] || skip "zelt4027 was not built (SDL2 missing)"
  [ "${1:-}" != xwin ] || [ -n "$ZELT_XWIN" ] || skip "the X helper xwin was not built (X11 headers missing)"
  start_xvfb ${2:+"$2"}
  export XDG_CONFIG_HOME="$ZELT_WORK/config"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
