# The Debian package and the tarball: what they hold, the capture tool run from a scratch
# root against the build tree's, the desktop entry, the manual pages against --help, lintian.
source "$ZELT_E2E/lib.sh"
work_dir
need cpack dpkg-deb desktop-file-validate man lintian
[ -n "$ZELT_SDL" ] || skip "zelt4027 was not built (SDL2 missing): the package would lack it"

cpack --config "$ZELT_BUILD/CPackConfig.cmake" -G "DEB;TGZ" -B "$ZELT_WORK/out" >cpack.log 2>&1 ||
  fail "cpack failed: $(tail -5 cpack.log)"
deb=$(echo out/zelt4027_"$ZELT_VERSION"_*.deb)
tgz=$(echo out/zelt4027-"$ZELT_VERSION"-linux-*.tar.gz)
[ -f "$deb" ] && [ -f "$tgz" ] || fail "cpack wrote $(ls out)"

dpkg-deb -x "$deb" root
usr=root/usr
expected="bin/zelt4027
bin/zelt4027-capture
share/applications/zelt4027.desktop
share/doc/zelt4027/README.md
share/doc/zelt4027/changelog.gz
share/doc/zelt4027/copyright
share/icons/hicolor/128x128/apps/zelt4027.png
share/icons/hicolor/16x16/apps/zelt4027.png
share/icons/hicolor/256x256/apps/zelt4027.png
share/icons/hicolor/32x32/apps/zelt4027.png
share/icons/hicolor/48x48/apps/zelt4027.png
share/icons/hicolor/64x64/apps/zelt4027.png
share/man/man1/zelt4027-capture.1.gz
share/man/man1/zelt4027.1.gz"
[ "$(cd "$usr" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)" = "$expected" ] ||
  fail "the package holds: $(cd "$usr" && find . -type f)"
tar -xzf "$tgz"
[ "$(cd zelt4027-*-linux-*/ && find . -type f | sed 's|^\./||' | LC_ALL=C sort)" = "$expected" ] ||
  fail "the tarball does not hold what the package holds"
grep -q '^Depends:.*libsdl2' <(dpkg-deb -f "$deb") || fail "no SDL2 in the dependencies: $(dpkg-deb -f "$deb" Depends)"

# Each icon is a PNG of the size its folder names.
for png in "$usr"/share/icons/hicolor/*/apps/zelt4027.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  n=${size%x*}
  header=$(od -An -tx1 -j12 -N12 "$png" | tr -d ' \n')
  [ "$header" = "$(printf '49484452%08x%08x' "$n" "$n")" ] || fail "$png is not a ${size} PNG ($header)"
done

# The installed programs: their version, and the capture tool's frames against the build tree's.
for program in zelt4027 zelt4027-capture; do
  [ "$("$usr/bin/$program" --version)" = "$program $ZELT_VERSION" ] || fail "$program --version: $("$usr/bin/$program" --version)"
done
"$usr/bin/zelt4027-capture" --frames 120 --save-frames --out installed --quiet || fail "the installed capture tool failed"
"$ZELT_CAPTURE" --frames 120 --save-frames --out built --quiet || fail "the build tree's capture tool failed"
for f in 00001 00098 00120; do
  cmp -s installed/frame-$f.ppm built/frame-$f.ppm || fail "frame $f of the installed capture tool differs"
done

desktop-file-validate "$usr/share/applications/zelt4027.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=zelt4027' "$usr/share/applications/zelt4027.desktop" || fail "the desktop entry does not run zelt4027"

# The manual pages render without warnings and name exactly the options --help lists.
options() { grep -o -- '--[a-z][a-z-]*' | grep -vx -- --help | LC_ALL=C sort -u; }
for program in zelt4027 zelt4027-capture; do
  page="$usr/share/man/man1/$program.1.gz"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$program.txt" 2>"$program.warnings" || fail "man -l $page failed"
  [ ! -s "$program.warnings" ] || fail "man warns about $program.1: $(cat "$program.warnings")"
  grep -q "^NAME" "$program.txt" || fail "$program.1 renders without a NAME section"
  from_help=$("$usr/bin/$program" --help | options)
  from_page=$(sed -n '/^OPTIONS/,/^[A-Z]/p' "$program.txt" | options)
  [ "$from_help" = "$from_page" ] || fail "$program: --help lists $(echo $from_help), the manual page $(echo $from_page)"
done
grep -q '^EXIT STATUS' zelt4027-capture.txt && grep -q '130' zelt4027-capture.txt || fail "the capture page has no exit codes"
grep -q 'F12' zelt4027.txt || fail "the zelt4027 page does not name the screenshot key"

lintian --fail-on error,warning "$deb" >lintian.log 2>&1 || fail "lintian: $(grep -v '^running' lintian.log)"
note "lintian: $(grep -cv '^running' lintian.log) remarks"
echo ok
