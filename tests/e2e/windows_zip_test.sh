# The Windows package: a .zip of ZELT4027.exe, its read-me and licence, the program as built,
# with its 256 pixel icon.
source "$ZELT_E2E/lib.sh"
work_dir
[ -n "$ZELT_EXE" ] || skip "ZELT_WINDOWS_EXE is empty: build the windows preset and pass its ZELT4027.exe"
need cpack
config="$(dirname "$ZELT_EXE")/CPackConfig.cmake"
[ -f "$config" ] || fail "no $config next to $ZELT_EXE"
cpack --config "$config" -G ZIP -B "$ZELT_WORK/out" >cpack.log 2>&1 || fail "cpack failed: $(tail -5 cpack.log)"
zip="out/ZELT4027-$ZELT_VERSION-win32.zip"
[ -f "$zip" ] || fail "cpack wrote $(ls out)"
top="ZELT4027-$ZELT_VERSION-win32"
[ "$(cmake -E tar tf "$zip" | LC_ALL=C sort)" = "$top/LICENSE.txt
$top/README.txt
$top/ZELT4027.exe" ] || fail "the zip holds: $(cmake -E tar tf "$zip")"
cmake -E tar xf "$zip"
cmp -s "$top/ZELT4027.exe" "$ZELT_EXE" || fail "the zipped ZELT4027.exe is not the one built"
grep -q "^ZELT4027 $ZELT_VERSION for Windows" "$top/README.txt" || fail "the read-me does not name the version"
grep -q $'\r$' "$top/README.txt" || fail "the read-me does not have Windows line ends"
grep -q "MIT License" "$top/LICENSE.txt" || fail "no licence text"
# Its icon holds the 256 pixel picture, the PNG of the Linux icon of that size.
png="$ZELT_BUILD/icons/hicolor/256x256/apps/zelt4027.png"
[ -f "$png" ] || fail "no $png"
python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read().find(open(sys.argv[2], "rb").read()) < 0)' \
  "$top/ZELT4027.exe" "$png" || fail "ZELT4027.exe has no 256 pixel icon"
echo ok
