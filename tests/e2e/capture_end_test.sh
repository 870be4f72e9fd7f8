# ESC ends the capture with exit code 0 once the demo has handled it (after its fade-out).
source "$ZELT_E2E/lib.sh"
work_dir

"$ZELT_CAPTURE" --out out --key 150:ESC --log events.log --quiet || fail "ESC did not end the run with exit code 0"
last=$(awk '$2 == "show" {n = $3} END {print n}' events.log)
[ "$last" -gt 150 ] && [ "$last" -lt 200 ] || fail "the run ended after frame $last, not shortly after the key at 150"
grep -q ' key 27$' events.log || fail "the log lacks the ESC key"
echo ok
