#!/usr/bin/env bash
# When the window program shows the frames of part A, timed from outside it (the X server's
# damage of its window, see present_times.cpp) in a virtual X server, against the times the
# capture tool's log gives them: each frame's offset from its logged time, counted from the
# part's first frame, and each frame period against the logged one.
# The targets: every frame within 20 ms, 95 % of the periods within 1 ms.
# usage: bash bench/window_timing.sh [ZELT4027] [ROUNDS]
#   ZELT4027                 the window program (default build/linux/zelt4027)
#   ZELT_CAPTURE             the capture tool whose log it is measured against (default
#                            build/linux/zelt4027-capture)
#   ZELT_PRESENT_TIMES       the X client (default build/linux/bench/present_times)
set -euo pipefail
sdl=$(readlink -f "${1:-build/linux/zelt4027}")
capture=$(readlink -f "${ZELT_CAPTURE:-build/linux/zelt4027-capture}")
times=$(readlink -f "${ZELT_PRESENT_TIMES:-build/linux/bench/present_times}")
rounds=${2:-1}
here=$(dirname "$(readlink -f "$0")")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
for program in "$sdl" "$capture" "$times"; do
  [ -x "$program" ] || { echo "no $program (build the linux preset)" >&2; exit 1; }
done
dir=$(mktemp -d)
# The window program remembers its scale and fullscreen: here in the scratch folder, so that
# no run reads what another left or writes the user's settings.
export XDG_CONFIG_HOME="$dir/config"
program=""
cleanup() {
  kill ${program:+"$program"} ${xvfb:+"$xvfb"} 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
source "$here/xvfb.sh" 1024x768

# Part A of the first cycle: its first shown frame (99, after the 3.175 s of the sizes screen)
# to its last.
first=99
last=880
"$capture" --quiet --frames "$last" --log "$dir/log" --out "$dir/capture"

for round in $(seq "$rounds"); do
  SDL_AUDIODRIVER=dummy "$sdl" --scale 1 >"$dir/sdl.out" 2>&1 &
  program=$!
  window=""
  for _ in $(seq 1200); do
    window=$(xdotool search --onlyvisible --name '^ZELT4027$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window" >&2; exit 1; }
  # From the title picture past the end of part A: 1 + 3.2 + 14.3 s and some.
  "$times" "$window" 22 >"$dir/presents"
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
  # The present after the sizes screen's pause is the part's first frame.
  awk -v first="$first" -v last="$last" -v round="$round" '
    FNR == NR { if ($2 == "show") logged[$3] = $1; next }
    { t[++n] = $1 }
    END {
      for (i = 2; i <= n; i++) if (t[i] - t[i - 1] > 3000) { at = i; break }
      if (!at || n - at < last - first) { print "round " round ": part A was not shown whole" > "/dev/stderr"; exit 1 }
      worst = 0; near = 0; periods = 0
      for (f = first; f <= last; f++) {
        shown = t[at + f - first]
        off = shown - t[at] - (logged[f] - logged[first])
        if (off < 0 ? -off > worst : off > worst) worst = off < 0 ? -off : off
        if (f > first) {
          periods++
          d = shown - t[at + f - first - 1] - (logged[f] - logged[f - 1])
          if (d <= 1 && d >= -1) near++
        }
      }
      span = t[at + last - first] - t[at]
      printf "round %d: part A in %.1f ms (logged %d); frames off their logged time by at most %.2f ms; %.1f %% of %d periods within 1 ms\n",
        round, span, logged[last] - logged[first], worst, 100 * near / periods, periods
    }' "$dir/log" "$dir/presents"
done
