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

wine "$ZELT_EXE" >wine.out 2>&1 &
pid=$!
e2e_pids+=("$pid")
id=$(wait_for_window ZELT4027 60) || fail "no ZELT4027 window appeared"

# The title picture stays for one second, the sizes screen for 3175 ms after the
# soundtrack composition: take screenshots until each has been seen.
seen_title="" seen_sizes=""
for i in $(seq 1200); do
  screenshot "$id" shot.rgb 2>/dev/null || { sleep 0.05; continue; }
  [ "$(stat -c %s shot.rgb)" = $((256 * 256 * 3)) ] || fail "the client area is not 256 x 256"
  if [ -z "$seen_title" ] && matching_frame shot.rgb title >/dev/null; then
    seen_title=$i
    note "title picture matched (screenshot $i)"
  fi
  if matching_frame shot.rgb sizes >/dev/null; then
    seen_sizes=$i
    note "sizes screen matched (screenshot $i)"
    break
  fi
  sleep 0.02
done
[ -n "$seen_title" ] || fail "no screenshot showed the title picture of frame 1"
[ -n "$seen_sizes" ] || fail "no screenshot showed the sizes screen of frame 98"

press_key "$id" Escape
for i in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "ZELT4027.exe still runs 30 s after ESC"
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || fail "ESC ended ZELT4027.exe with $rc"
echo ok
