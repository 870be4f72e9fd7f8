# zelt4027 ends at once when asked, whatever it is doing: during a long --start fast-forward
# (whose progress the title shows) SIGINT, SIGTERM, closing the window and ESC each end it
# within 2 s with exit code 0; so do SIGINT during the title picture's pause and SIGTERM
# while the demo is paused.
source "$ZELT_E2E/lib.sh"
work_dir
start_sdl_xvfb xwin

# A background job of a script ignores SIGINT, and SDL then leaves it ignored: restore it.
launch() {
  SDL_AUDIODRIVER=dummy env --default-signal=INT "$ZELT_SDL" --scale 1 "$@" >"sdl-$name.out" 2>"sdl-$name.err" &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window 'ZELT4027.*' 20) || fail "$name: no window appeared: $(cat "sdl-$name.err")"
}

title() { xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# Asks in the way $1 names and checks that it ended in time, cleanly.
end_by() {
  case "$1" in
    close) "$ZELT_XWIN" close "$id" || fail "could not ask the window to close" ;;
    ESC) press_key "$id" Escape ;;
    *) kill -"$1" "$pid" ;;
  esac
  wait_exit "$pid" 2
  [ "$exit_code" = 0 ] || fail "$name: $1 ended it with '$exit_code', not exit code 0 within 2 s"
  [ ! -s "sdl-$name.err" ] || fail "$name: stderr says $(cat "sdl-$name.err")"
}

# Some 50 s of fast-forward: the title counts up to frame 200000, then each way ends it.
for how in INT TERM close ESC; do
  name="forward-$how"
  launch --start 200000
  first="" now=""
  for i in $(seq 100); do
    now=$(title)
    [[ "$now" =~ ^"ZELT4027 - to frame 200000, "([0-9]+)" %"$ ]] || fail "$name: the title is '$now'"
    [ -z "$first" ] && first=${BASH_REMATCH[1]}
    [ "${BASH_REMATCH[1]}" -gt "$first" ] && break
    sleep 0.1
  done
  [ "${BASH_REMATCH[1]}" -gt "$first" ] || fail "$name: the title stayed at '$now'"
  end_by "$how"
  note "$name: ended with 0 at '$now'"
done

# The title picture shows for a second, the sizes screen for three.
name=title-pause
launch
sleep 0.3
end_by INT

name=paused
launch
sleep 6
press_key "$id" p
sleep 0.5
screenshot "$id" a.rgb
sleep 0.3
screenshot "$id" b.rgb
cmp -s a.rgb b.rgb || fail "$name: P did not pause the demo"
end_by TERM
echo ok
