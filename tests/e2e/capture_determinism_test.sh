# Two runs with the same script write the same files, byte for byte.
source "$ZELT_E2E/lib.sh"
work_dir

run() {
  "$ZELT_CAPTURE" --frames 120 --out "run$1" --save-frames --save-sounds --wav "run$1/track.wav" \
    --log "run$1/events.log" --key 10:A --key 40:SPACE --mouse 20,-5 --quiet >"run$1.out" 2>"run$1.err" ||
    fail "run $1 failed: $(cat "run$1.err")"
}
run 1
run 2
diff -r run1 run2 >/dev/null || fail "the two runs differ: $(diff -rq run1 run2 | head -5)"

[ -f run1/frame-00001.ppm ] && [ -f run1/frame-00120.ppm ] || fail "frames 1 to 120 are not all there"
[ "$(ls run1/frame-*.ppm | wc -l)" = 120 ] || fail "not 120 frames"
[ ! -e run1/frame-00121.ppm ] || fail "a frame after the limit was written"
[ -f run1/sound-001.wav ] || fail "no sound was saved"
grep -q ' show 120$' run1/events.log || fail "the log lacks the last frame"
grep -q ' key 65$' run1/events.log || fail "the log lacks the scripted key"
grep -q ' play 1$' run1/events.log || fail "the log lacks the first sound"
[ ! -s run1.err ] || fail "--quiet still wrote to stderr"

# The soundtrack lasts as long as the virtual run.
end_ms=$(tail -1 run1/events.log | cut -d' ' -f1)
bytes=$(stat -c %s run1/track.wav)
expected=$((44 + 2 * (end_ms * 441 / 10)))
[ "$bytes" = "$expected" ] || fail "track.wav has $bytes bytes, expected $expected for $end_ms ms"
# The same frames as PNG: the same pixels.
"$ZELT_CAPTURE" --frames 120 --out png --save-frames --frame-format png --quiet 2>png.err || fail "PNG frames failed: $(cat png.err)"
[ "$(ls png | tr '\n' ' ')" = "$(ls run1 | grep '^frame-' | sed 's/ppm$/png/' | tr '\n' ' ')" ] || fail "not the same PNG frames"
if command -v ffmpeg >/dev/null; then
  for n in 00001 00060 00120; do
    ffmpeg -v error -i "png/frame-$n.png" -f rawvideo -pix_fmt rgb24 - | cmp -s - <(tail -c $((256 * 256 * 3)) "run1/frame-$n.ppm") ||
      fail "PNG frame $n has other pixels than the PPM frame"
  done
fi
echo ok
