# zelt4027 as a desktop program, on a 640 x 480 screen: by default a window that fits and is on
# the screen, with the project's icon; F12 into the pictures folder the desktop names, or why
# not; the settings file kept, ignored when damaged, never fatal; in fullscreen a bar shows
# how far a jump got.
source "$ZELT_E2E/lib.sh"
work_dir
need python3
start_sdl_xvfb "" 640x480x24

# $1 names the run's files; the rest are zelt4027's arguments; the command in the array wrap, when
# set, runs it. Its stderr is appended to, so that it can be emptied between steps.
wrap=()
launch() {
  run=$1
  shift
  : >"$run.err"
  SDL_AUDIODRIVER=dummy "${wrap[@]}" "$ZELT_SDL" "$@" >"$run.out" 2>>"$run.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window 'ZELT4027.*' 20) || fail "$run: no window appeared: $(cat "$run.err")"
}

# Ends the run as SIGTERM does (exit code 0, the settings kept).
finish() {
  kill "$pid"
  wait_exit "$pid" 10
  [ "$exit_code" = 0 ] || fail "$run: SIGTERM ended zelt4027 with '$exit_code'"
}

# Waits up to 5 s for a line matching $1 in the run's stderr and prints it.
said() {
  local i
  for i in $(seq 100); do
    grep -m1 -e "$1" "$run.err" && return 0
    sleep 0.05
  done
  return 1
}

mkdir -p home/Bilder "with space/pictures" full
export HOME="$PWD/home"
unset XDG_PICTURES_DIR

launch default
[ "$(window_size "$id")" = 256x256 ] || fail "on a 640 x 480 screen the window is $(window_size "$id"), not 256x256"
read -r x y <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + 256)) -le 640 ] && [ $((y + 256)) -le 480 ] ||
  fail "the window at $x,$y is not on the 640 x 480 screen"
[ ! -s default.err ] || fail "the default scale said: $(cat default.err)"

# The icon on the window is the project's 64 pixel icon, opaque.
icon_png="$ZELT_BUILD/icons/hicolor/64x64/apps/zelt4027.png"
[ -f "$icon_png" ] || fail "no rendered icon at $icon_png"
convert "$icon_png" -depth 8 rgb:icon.rgb
xprop -id "$id" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >icon.prop
python3 - icon.prop icon.rgb <<'PY' || fail "the window's _NET_WM_ICON is not the project's icon: $(head -c 200 icon.prop)"
import sys
text = open(sys.argv[1]).read()
values = [int(v) for v in text.split('=', 1)[1].replace(',', ' ').split()]
rgb = open(sys.argv[2], 'rb').read()
want = [64, 64] + [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2] for i in range(0, len(rgb), 3)]
sys.exit(0 if values == want else 1)
PY

# F12, the user-dirs.dirs file rewritten before each press: where the picture goes, or why it
# cannot. A file of a mount that is full, where the test may mount one, holds none.
full_disk=""
if unshare -rm true 2>/dev/null; then full_disk="$PWD/full"; fi
dirs="$XDG_CONFIG_HOME/user-dirs.dirs"
mkdir -p "$XDG_CONFIG_HOME"
: >notafolder
finish
sleep 0.5
if [ -n "$full_disk" ]; then
  # zelt4027 in a mount namespace of its own, where a small memory file system is full.
  wrap=(unshare -rm sh -c 'mount -t tmpfs -o size=16k tmpfs "$1" && head -c 16384 /dev/zero >"$1/filler"
    shift && exec "$@"' sh "$full_disk")
  launch f12
  wrap=()
else
  note "no mount namespace here: F12 into a full disk not checked"
  launch f12
fi
sleep 1
while IFS='|' read -r entry expected; do
  [ -n "$entry" ] || continue
  if [ "$entry" = none ]; then rm -f "$dirs"; else printf '# written by hand\n%s\n' "$entry" >"$dirs"; fi
  case "$entry" in *full*) [ -n "$full_disk" ] || continue ;; esac
  : >"$run.err"
  press_key "$id" F12
  line=$(said '^zelt4027: ') || fail "F12 with $entry said nothing"
  case "$line" in
    $expected) ;;
    *) fail "F12 with user-dirs.dirs '$entry' said '$line', not '$expected'" ;;
  esac
  if [ "${line#zelt4027: saved }" != "$line" ]; then
    [ -s "${line#zelt4027: saved }" ] || fail "F12 said '$line' but there is no such file"
  fi
done <<EOF
XDG_PICTURES_DIR="\$HOME/Bilder"|zelt4027: saved $HOME/Bilder/zelt4027-*-frame-*.png
  XDG_PICTURES_DIR="$PWD/with space/pictures"  # quoted, with a blank|zelt4027: saved $PWD/with space/pictures/zelt4027-*.png
XDG_PICTURES_DIR=relative/pictures|zelt4027: saved $HOME/zelt4027-*.png
none|zelt4027: saved $HOME/zelt4027-*.png
XDG_PICTURES_DIR="\$HOME/Missing"|zelt4027: cannot save the picture in $HOME/Missing (the Pictures entry of $dirs): there is no such folder
XDG_PICTURES_DIR="$PWD/notafolder"|zelt4027: cannot save the picture in $PWD/notafolder (the Pictures entry of $dirs): it is not a folder
XDG_PICTURES_DIR="$PWD/full"|zelt4027: cannot save $PWD/full/zelt4027-*.png: No space left on device
EOF
# Twice in the same second: two pictures, neither replacing the other.
printf 'XDG_PICTURES_DIR="%s/twice"\n' "$PWD" >"$dirs"
mkdir twice
: >"$run.err"
press_key "$id" F12
xdotool key F12
for i in $(seq 100); do [ "$(grep -c '^zelt4027: saved' "$run.err")" = 2 ] && break; sleep 0.05; done
[ "$(find twice -name 'zelt4027-*.png' | wc -l)" = 2 ] || fail "F12 twice left $(ls twice) after saying $(cat "$run.err")"
finish
[ -z "$(find . -maxdepth 1 -name '*.png')" ] || fail "F12 saved into the current folder"

# XDG_PICTURES_DIR comes before user-dirs.dirs.
printf 'XDG_PICTURES_DIR="%s/Bilder"\n' "$HOME" >"$dirs"
XDG_PICTURES_DIR="$PWD/with space" launch env
sleep 1
press_key "$id" F12
said "^zelt4027: saved $PWD/with space/zelt4027-" >/dev/null || fail "XDG_PICTURES_DIR: F12 said $(cat env.err)"
finish

# The settings: a --scale too large for the screen is reduced, said, and remembered as given.
settings="$XDG_CONFIG_HOME/zelt4027/settings"
launch scale --scale 2
[ "$(window_size "$id")" = 256x256 ] || fail "--scale 2 on 640 x 480 opened a $(window_size "$id") window"
grep -q '^zelt4027: --scale 2 does not fit the display (640 x 480); using 1$' scale.err ||
  fail "--scale 2: stderr says $(cat scale.err)"
finish
grep -qx 'scale=2' "$settings" || fail "--scale 2 was not remembered: $(cat "$settings")"
# Remembered, it is reduced without a word; a run that changes nothing leaves the file as it was.
cp "$settings" kept
touch -d @1 "$settings"
launch remembered
[ "$(window_size "$id")" = 256x256 ] || fail "the remembered scale opened a $(window_size "$id") window"
finish
[ ! -s remembered.err ] || fail "the remembered scale said: $(cat remembered.err)"
cmp -s kept "$settings" && [ "$(stat -c %Y "$settings")" = 1 ] || fail "a run that changed nothing rewrote the settings"

# Damaged files are ignored with a note; the run goes on and ends with the settings it had.
while IFS= read -r damaged; do
  printf '%b' "$damaged" >"$settings"
  launch damaged
  finish
  grep -q "^zelt4027: ignoring the settings in $settings: " damaged.err ||
    fail "the settings file '$damaged' was not ignored with a note: $(cat damaged.err)"
done <<'EOF'
volume=loud\n
volume=101\n
scale=2\nfullscreen=2\n
\x00\x01\x02
colour=blue\n
EOF
# A settings file that cannot be kept (its folder is a file) is noted; the exit code stays 0.
rm -rf "$XDG_CONFIG_HOME/zelt4027"
: >"$XDG_CONFIG_HOME/zelt4027"
launch unkept --scale 1
finish
grep -q "^zelt4027: cannot keep the settings in $settings: " unkept.err || fail "unkept settings: $(cat unkept.err)"
rm -f "$XDG_CONFIG_HOME/zelt4027"

# Fullscreen needs a window manager: a remembered one starts fullscreen, and there a long jump
# draws a bar that grows, light on dark grey across the middle.
if command -v openbox >/dev/null; then
  openbox >openbox.log 2>&1 &
  e2e_pids+=($!)
  sleep 1
  mkdir -p "$XDG_CONFIG_HOME/zelt4027"
  printf 'fullscreen=1\n' >"$settings"
  launch jump --start 5000000
  widths=()
  for i in $(seq 200); do
    [ "$(window_size "$id")" = 640x480 ] && import -window root -depth 8 rgb:bar.rgb &&
      w=$(python3 -c '
import sys
rgb = open(sys.argv[1], "rb").read()
row = rgb[240 * 640 * 3:241 * 640 * 3]
px = [row[i:i + 3] for i in range(0, len(row), 3)]
light, dark = px.count(b"\xc0\xc0\xc0"), px.count(b"\x40\x40\x40")
print(light if light + dark == 128 and all(p in (b"\0\0\0", b"\xc0\xc0\xc0", b"\x40\x40\x40") for p in px) else -1)
' bar.rgb) && [ "$w" -gt 0 ] && widths+=("$w")
    [ "${#widths[@]}" -ge 2 ] && [ "${widths[-1]}" -gt "${widths[0]}" ] && break
    sleep 0.2
  done
  [ "${#widths[@]}" -ge 2 ] && [ "${widths[-1]}" -gt "${widths[0]}" ] ||
    fail "in fullscreen the jump showed no growing bar (widths ${widths[*]:-none}; window $(window_size "$id"))"
  note "the jump's bar grew from ${widths[0]} to ${widths[-1]} of 128 pixels"
  finish
else
  note "openbox is not installed: fullscreen not checked"
fi
echo ok
