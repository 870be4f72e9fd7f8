# Sourced by the window benchmarks: starts a virtual X server (Xvfb) of the screen size given
# as $1 (WIDTHxHEIGHT), exports DISPLAY for it and sets $xvfb to its process; $dir is the
# script's scratch folder.
Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
unset WAYLAND_DISPLAY
