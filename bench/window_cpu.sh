#!/usr/bin/env bash
# CPU cost of the window program under an X server without a GPU (Xvfb): at scale 1 beside
# ZELT4027.exe under Wine on the same server, or in fullscreen beside another build of the
# window program. Each program runs in turn, past its start-up pauses, for a measured stretch,
# in alternating rounds; the figures are the share of one core taken by the program's process
# and by the X server meanwhile.
# The targets: zelt4027 (its default, --renderer auto) at most 0.6 x the exe at scale 1; in
# fullscreen at 1920 x 1080 at most 0.5 x the build before the fullscreen work (e49aa87).
# usage: bash bench/window_cpu.sh [PATH/TO/ZELT4027.exe]
#        bash bench/window_cpu.sh --fullscreen WIDTHxHEIGHT [--old PATH/TO/OTHER/zelt4027]
#   ZELT_SDL   the window program (default build/linux/zelt4027)
#   SECONDS_MEASURED, ROUNDS   the stretch per run (default 15) and the rounds (default 2)
set -euo pipefail
sdl=$(readlink -f "${ZELT_SDL:-build/linux/zelt4027}")
screen=""
old=""
while [ $# -gt 0 ]; do
  case "$1" in
    --fullscreen) screen=${2:?--fullscreen needs WIDTHxHEIGHT}; shift 2 ;;
    --old) old=$(readlink -f "${2:?--old needs a program}"); shift 2 ;;
    *) break ;;
  esac
done
exe=${1:+$(readlink -f "$1")}
seconds=${SECONDS_MEASURED:-15}
rounds=${ROUNDS:-2}
here=$(dirname "$(readlink -f "$0")")
for tool in Xvfb xdotool ${screen:+openbox}; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
for program in "$sdl" ${old:+"$old"}; do
  [ -x "$program" ] || { echo "no window program $program (build the linux preset)" >&2; exit 1; }
done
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
# The window program remembers its scale and fullscreen: here in the scratch folder, so that
# no run reads what another left or writes the user's settings.
export XDG_CONFIG_HOME="$dir/config"
current=""  # the program being measured, while it runs
cleanup() {
  kill ${current:+"$current"} ${wm:+"$wm"} ${xvfb:+"$xvfb"} 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

source "$here/xvfb.sh" "${screen:-1024x768}"
wm=""
if [ -n "$screen" ]; then
  openbox >"$dir/openbox.log" 2>&1 &  # a window manager makes the fullscreen
  wm=$!
fi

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
  if [ -n "$screen" ]; then
    SDL_AUDIODRIVER=dummy measure auto "$sdl" --fullscreen
    [ -n "$old" ] && SDL_AUDIODRIVER=dummy measure old "$old" --fullscreen
  else
    SDL_AUDIODRIVER=dummy measure auto "$sdl" --scale 1
    SDL_AUDIODRIVER=dummy measure software "$sdl" --scale 1 --renderer software
    SDL_AUDIODRIVER=dummy measure accelerated "$sdl" --scale 1 --renderer accelerated
    [ -n "$exe" ] && measure exe wine "$exe"
  fi
  echo "round $round of $rounds done" >&2
done

where="at scale 1"
[ -n "$screen" ] && where="in fullscreen at $screen"
echo "CPU, % of one core over ${seconds} s $where, mean of $rounds rounds: the program, the X server"
awk -v old="$old" '{ p[$1] += $2; x[$1] += $3; n[$1]++ }
  END {
    split("auto software accelerated old exe", order, " ")
    label["auto"] = "zelt4027 (auto)"
    label["software"] = "zelt4027 --renderer software"
    label["accelerated"] = "zelt4027 --renderer accelerated"
    label["old"] = old " (auto)"
    label["exe"] = "ZELT4027.exe under Wine"
    for (i = 1; i <= 5; i++) {
      k = order[i]
      if (n[k]) printf "%-32s %6.2f %6.2f\n", label[k], p[k] / n[k], x[k] / n[k]
    }
    if (n["exe"] && p["exe"] > 0)
      printf "ratio zelt4027 (auto) / exe: %.2f (target at most 0.6)\n", p["auto"] / n["auto"] / (p["exe"] / n["exe"])
    if (n["old"] && p["old"] > 0)
      printf "ratio zelt4027 (auto) / the other build: %.2f, the X server %.2f (target at most 0.5)\n",
        p["auto"] / p["old"], (x["old"] > 0 ? x["auto"] / x["old"] : 0)
  }' "$dir/figures"
