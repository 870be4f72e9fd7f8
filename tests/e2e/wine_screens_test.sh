# Under Wine, ZELT4027.exe's client area shows exactly the capture tool's frames of the
# first title picture (frame 1) and of the sizes screen (frame 98).
source "$ZELT_E2E/lib.sh"
work_dir
[ -n "${ZELT_EXE:-}" ] && [ -f "$ZELT_EXE" ] || skip "ZELT4027.exe was not given (ZELT_WINDOWS_EXE)"
need wine md5sum
start_xvfb

"$ZELT_CAPTURE" --frames 98 --out frames --save-frames --quiet || fail "the capture tool failed"
mkdir -p title sizes
ln -s ../frames/frame-00001.ppm title/frame-00001.ppm
ln -s ../frames/frame-00098.ppm sizes/frame-00098.ppm

# The title picture stays for one second, the sizes screen for 3175 ms after the
# soundtrack composition: take screenshots until each has been seen. On a loaded machine
# Wine can map the window late in that second, so a run that missed the title is tried
# again (up to three runs).
for run in 1 2 3; do
  wine "$ZELT_EXE" >wine.out 2>&1 &
  pid=$!
  e2e_pids+=("$pid")
  id=$(wait_for_window ZELT4027 60) || fail "no ZELT4027 window appeared"
  seen_title="" seen_sizes=""
  for i in $(seq 1200); do
    screenshot "$id" shot.rgb 2>/dev/null || { sleep 0.05; continue; }
    [ "$(stat -c %s shot.rgb)" = $((256 * 256 * 3)) ] || fail "the client area is not 256 x 256"
    if [ -z "$seen_title" ] && matching_frame shot.rgb title >/dev/null; then
      seen_title=$i
      note "title picture matched (run $run, screenshot $i)"
    fi
    if matching_frame shot.rgb sizes >/dev/null; then
      seen_sizes=$i
      note "sizes screen matched (run $run, screenshot $i)"
      break
    fi
    sleep 0.02
  done
  [ -n "$seen_sizes" ] || fail "no screenshot showed the sizes screen of frame 98"
  [ -n "$seen_title" ] && break
  note "run $run: the title picture was gone before the first screenshot"
  [ "$run" = 3 ] && fail "no screenshot showed the title picture of frame 1 in three runs"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  for i in $(seq 100); do xdotool search --onlyvisible --name '^ZELT4027$' >/dev/null 2>&1 || break; sleep 0.05; done
done

press_key "$id" Escape
for i in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "ZELT4027.exe still runs 30 s after ESC"
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || fail "ESC ended ZELT4027.exe with $rc"
echo ok
