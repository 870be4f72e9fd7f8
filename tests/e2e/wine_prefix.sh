# Makes the Wine prefix once (the first start of Wine takes a while), for the wine* tests.
source "$ZELT_E2E/lib.sh"
[ -n "$ZELT_EXE" ] || skip "ZELT_WINDOWS_EXE is empty: build the windows preset and pass its ZELT4027.exe"
need wine wineboot wineserver
mkdir -p "$ZELT_WORK"
if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.zelt-ready" ]; then
  echo "prefix ready"
  exit 0
fi
rm -rf "$WINEPREFIX"
note "creating the Wine prefix $WINEPREFIX"
# No display: the first start must not open dialogs. wineboot returns when the prefix is
# made; wineserver -w then waits until every Wine process of the prefix has finished.
env -u DISPLAY timeout 400 wineboot --init >"$ZELT_WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -5 "$ZELT_WORK/wineboot.log")"
timeout 200 wineserver -w || fail "the Wine server did not settle"
[ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix"
touch "$WINEPREFIX/.zelt-ready"
echo ok
