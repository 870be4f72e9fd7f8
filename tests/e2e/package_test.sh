# The Debian packages and the tarball: what they hold, how they are made (owners, modes,
# compression, Installed-Size, hardening), the capture tool run from a scratch
# root against the build tree's, the desktop entry, the manual pages against --help, lintian.
source "$ZELT_E2E/lib.sh"
work_dir
need cpack dpkg-deb desktop-file-validate man lintian readelf nm ar
[ -n "$ZELT_SDL" ] || skip "zelt4027 was not built (SDL2 missing): the package would lack it"

cpack --config "$ZELT_BUILD/CPackConfig.cmake" -G "DEB;TGZ" -B "$ZELT_WORK/out" >cpack.log 2>&1 ||
  fail "cpack failed: $(tail -5 cpack.log)"
deb=$(echo out/zelt4027_"$ZELT_VERSION"_*.deb)
capture_deb=$(echo out/zelt4027-capture_"$ZELT_VERSION"_*.deb)
tgz=$(echo out/zelt4027-"$ZELT_VERSION"-linux-*.tar.gz)
[ -f "$deb" ] && [ -f "$capture_deb" ] && [ -f "$tgz" ] || fail "cpack wrote $(ls out)"

# The capture tool's package, the window program's beside it, and the tarball with both.
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
dpkg-deb -x "$capture_deb" capture-root
dpkg-deb -x "$deb" root
[ "$(files capture-root/usr)" = "bin/zelt4027-capture
share/doc/zelt4027-capture/README
share/doc/zelt4027-capture/changelog.gz
share/doc/zelt4027-capture/copyright
share/man/man1/zelt4027-capture.1.gz" ] || fail "the capture package holds: $(files capture-root/usr)"
[ "$(files root/usr)" = "bin/zelt4027
share/applications/zelt4027.desktop
share/doc/zelt4027/README
share/doc/zelt4027/changelog.gz
share/doc/zelt4027/copyright
share/icons/hicolor/128x128/apps/zelt4027.png
share/icons/hicolor/16x16/apps/zelt4027.png
share/icons/hicolor/256x256/apps/zelt4027.png
share/icons/hicolor/32x32/apps/zelt4027.png
share/icons/hicolor/48x48/apps/zelt4027.png
share/icons/hicolor/64x64/apps/zelt4027.png
share/man/man1/zelt4027.1.gz" ] || fail "the package holds: $(files root/usr)"
dpkg-deb -x "$capture_deb" root
usr=root/usr
tar -xzf "$tgz"
[ "$(files zelt4027-*-linux-*/)" = "$(files "$usr")" ] || fail "the tarball does not hold what the packages hold"
for p in "$deb" "$capture_deb"; do
  [ "$(dpkg-deb --ctrl-tarfile "$p" | tar -t)" = "./
./control
./md5sums" ] || fail "$p has other control files than control and md5sums"
  dpkg-deb --fsys-tarfile "$p" | tar -tv --numeric-owner | grep -v '^[-d]rw[-x]r-[-x]r-[-x] 0/0 ' &&
    fail "$p has entries not owned by root or not 0644/0755"
  [ "$(ar t "$p" | tail -1)" = data.tar.xz ] || fail "$p is not compressed with xz: $(ar t "$p")"
done
depends=$(dpkg-deb -f "$deb" Depends)
capture_depends=$(dpkg-deb -f "$capture_deb" Depends)
[[ "$depends" == *"zelt4027-capture (= $ZELT_VERSION)"* && "$depends" == *libsdl2* ]] ||
  fail "zelt4027 depends on: $depends"
[[ "$capture_depends" == *libpng* && "$capture_depends" != *sdl* && "$capture_depends" != *zelt4027* ]] ||
  fail "zelt4027-capture depends on: $capture_depends"
# The README names the least versions of the libraries the packages depend on.
readme=$(tr '\n' ' ' <"$ZELT_E2E/../../README.md")
for pair in libc6:glibc libstdc++6:GCC libpng16-16:libpng libsdl2-2.0-0:SDL2; do
  package=${pair%%:*} name=${pair#*:}
  least=$(grep -oP "(^|, )\Q$package\E \(>= \K[^)-]+" <<<"$depends") || fail "zelt4027 does not depend on $package"
  stated=$(grep -oP "\Q$name\E \K[0-9][0-9.]*(?= or later)" <<<"$readme" | sort -u || true)
  [ "$stated" = "$least" ] || fail "the README asks for $name $(echo $stated) or later, the package for $package (>= $least)"
done

# Installed-Size by dpkg's rule: each regular file or symbolic link its size in KiB rounded
# up, every directory 1.
for p in "$deb" "$capture_deb"; do
  want=$(dpkg-deb --fsys-tarfile "$p" | tar -tv | awk '{ n += /^d/ ? 1 : int(($3 + 1023) / 1024) } END { print n }')
  [ "$(dpkg-deb -f "$p" Installed-Size)" = "$want" ] || fail "$p: Installed-Size $(dpkg-deb -f "$p" Installed-Size), not $want"
done

# The programs are hardened as Debian's are: full RELRO, stack protector, FORTIFY, no .comment;
# and name no build path. A sanitizer build has no FORTIFY (it would hide calls from the
# checks) and names its sources for the reports.
sanitized=0
[ "${ZELT_SANITIZE:-OFF}" = ON ] && sanitized=1
for program in zelt4027 zelt4027-capture; do
  binary="$usr/bin/$program"
  dynamic=$(readelf -d "$binary") segments=$(readelf -lW "$binary") sections=$(readelf -SW "$binary")
  symbols=$(nm -D "$binary")
  grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "$program is not linked with -z now"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no RELRO segment"
  grep -q ' U __stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  [ "$sanitized" = 1 ] || grep -q ' U __.*_chk@' <<<"$symbols" || fail "$program calls no fortified function"
  ! grep -q '\.comment' <<<"$sections" || fail "$program keeps its .comment section"
  [ "$sanitized" = 1 ] || ! grep -q -F "$ZELT_BUILD" "$binary" || fail "$program names the build folder"
done

# Each icon is a PNG of the size its folder names.
for png in "$usr"/share/icons/hicolor/*/apps/zelt4027.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  n=${size%x*}
  header=$(od -An -tx1 -j12 -N12 "$png" | tr -d ' \n')
  [ "$header" = "$(printf '49484452%08x%08x' "$n" "$n")" ] || fail "$png is not a ${size} PNG ($header)"
done

# The read-me installed is the one for those who use the programs: it names nothing of the
# source tree, which is not installed.
for doc in "$usr"/share/doc/*/README; do
  ! grep -nE '(^|[ `(])(tools|docs|bench|build|hosts)/' "$doc" || fail "$doc names files of the source tree"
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

# No error or warning, and no hardening remark among the informational ones.
lintian --display-info --fail-on error,warning "$deb" "$capture_deb" >lintian.log 2>&1 ||
  fail "lintian: $(grep -v '^running' lintian.log)"
unhardened=$(grep -E 'hardening|unneeded-section' lintian.log || true)
[ "$sanitized" = 1 ] && unhardened=$(grep -v 'hardening-no-fortify-functions' <<<"$unhardened" || true)
[ -z "$unhardened" ] || fail "lintian finds the programs unhardened: $unhardened"
note "lintian: $(grep -cv '^running' lintian.log) remarks"
echo ok
