#!/usr/bin/env bash
# CPU cost of the window program at scale 1 under an X server without a GPU (Xvfb), beside
# ZELT4027.exe under Wine on the same server in the same run: each program runs in turn,
# past its start-up pauses, for a measured stretch, in alternating rounds; the figures are
# the share of one core taken by the program's process and by the X server meanwhile.
# The target: zelt4027 (its default, --renderer auto) at most 0.6 x the exe.
# usage: bash bench/window_cpu.sh [PATH/TO/ZELT4027.exe]
#   ZELT_SDL   the window program (default build/linux/zelt4027)
#   SECONDS_MEASURED, ROUNDS   the stretch per run (default 15) and the rounds (default 2)
set -euo pipefail
sdl=$(readlink -f "${ZELT_SDL:-build/linux/zelt4027}")
exe=${1:+$(readlink -f "$1")}
seconds=${SECONDS_MEASURED:-15}
rounds=${ROUNDS:-2}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -x "$sdl" ] || { echo "no window program $sdl (build the linux preset)" >&2; exit 1; }
if [ -n "$exe" ] && ! command -v wine >/dev/null; then
  echo "wine is not installed: measuring zelt4027 alone" >&2
  exe=""
fi
if [ -n "$exe" ] && [ -z "${WINEPREFIX:-}" ] && [ -f build/linux/wine-prefix/.zelt-ready ]; then
  export WINEPREFIX=$PWD/build/linux/wine-prefix
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
hz=$(getconf CLK_TCK)
dir=$(mktemp -d)
current=""  # the program being measured, while it runs
cleanup() {
  kill ${current:+"$current"} ${xvfb:+"$xvfb"} 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
unset WAYLAND_DISPLAY

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# $1: a name for the figures; the rest: the command. Appends "NAME PROGRAM% XSERVER%" to
# $dir/figures.
measure() {
  local name="$1" pid p0 x0 p1 x1
  shift
  "$@" >"$dir/$name.out" 2>&1 &
  pid=$!
  current=$pid
  for _ in $(seq 1200); do
    xdotool search --onlyvisible --name '^ZELT4027$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  sleep 6  # the title picture, the soundtrack composition, the sizes screen
  p0=$(ticks "$pid")
  x0=$(ticks "$xvfb")
  sleep "$seconds"
  p1=$(ticks "$pid")
  x1=$(ticks "$xvfb")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  current=""
  awk -v n="$name" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$seconds" -v hz="$hz" \
    'BEGIN { printf "%s %.2f %.2f\n", n, 100 * p / hz / t, 100 * x / hz / t }' >>"$dir/figures"
}

for round in $(seq "$rounds"); do
  SDL_AUDIODRIVER=dummy measure auto "$sdl" --scale 1
  SDL_AUDIODRIVER=dummy measure software "$sdl" --scale 1 --renderer software
  SDL_AUDIODRIVER=dummy measure accelerated "$sdl" --scale 1 --renderer accelerated
  [ -n "$exe" ] && measure exe wine "$exe"
  echo "round $round of $rounds done" >&2
done

echo "CPU, % of one core over ${seconds} s at scale 1, mean of $rounds rounds: the program, the X server"
awk '{ p[$1] += $2; x[$1] += $3; n[$1]++ }
  END {
    split("auto software accelerated exe", order, " ")
    label["auto"] = "zelt4027 (auto)"
    label["software"] = "zelt4027 --renderer software"
    label["accelerated"] = "zelt4027 --renderer accelerated"
    label["exe"] = "ZELT4027.exe under Wine"
    for (i = 1; i <= 4; i++) {
      k = order[i]
      if (n[k]) printf "%-32s %6.2f %6.2f\n", label[k], p[k] / n[k], x[k] / n[k]
    }
    if (n["exe"] && p["exe"] > 0)
      printf "ratio zelt4027 (auto) / exe: %.2f (target at most 0.6)\n", p["auto"] / n["auto"] / (p["exe"] / n["exe"])
  }' "$dir/figures"
