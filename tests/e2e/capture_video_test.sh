# --video writes an H.264/AAC video sampled at 50 frames per second of virtual time.
source "$ZELT_E2E/lib.sh"
work_dir
need ffmpeg ffprobe

"$ZELT_CAPTURE" --frames 100 --out out --video "$ZELT_WORK/demo.mp4" --log events.log --quiet 2>err ||
  fail "capture with --video failed: $(cat err)"
[ -s demo.mp4 ] || fail "no video written"
streams=$(ffprobe -v error -show_entries stream=codec_name,avg_frame_rate -of csv=p=0 demo.mp4 | sort | tr '\n' ' ')
case "$streams" in
  *aac*h264,50/1*) ;;
  *) fail "unexpected streams: $streams" ;;
esac
end_ms=$(tail -1 events.log | cut -d' ' -f1)
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 demo.mp4)
expected=$((end_ms / 20 + 1))
[ "$frames" = "$expected" ] || fail "$frames video frames for $end_ms virtual ms, expected $expected"
ls -a out | grep -q '^\.video' && fail "temporary files were left behind"

# Without ffmpeg on the PATH: a clear error, no video.
rc=0
PATH=/nonexistent "$ZELT_CAPTURE" --frames 5 --out out2 --video "$ZELT_WORK/none.mp4" --quiet 2>err2 || rc=$?
[ "$rc" != 0 ] || fail "a missing ffmpeg went unnoticed"
grep -q ffmpeg err2 || fail "the error does not name ffmpeg: $(cat err2)"
[ ! -e none.mp4 ] || fail "a video appeared without ffmpeg"
echo ok
