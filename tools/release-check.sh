#!/usr/bin/env bash
# Checks that a release can be rebuilt bit for bit and is made only whole: tools/release.sh
# in a fresh clone of HEAD (whose build folders hold other settings) and then in its own
# source tarball, unpacked at a path with a space and with another umask, must write the same
# dist/SHA256SUMS, which must check against the files. A run whose packages come out empty
# fails and leaves the dist/ that was there; a tree that is no release's is refused.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
fail() {
  echo "release-check: $*" >&2
  exit 1
}
# Runs tools/release.sh in folder $1 with umask $2, its output in $base/$3.log.
release() {
  (cd "$1" && umask "$2" && bash tools/release.sh >"$base/$3.log" 2>&1)
}

first="$base/first"
git clone -q --no-local "$repo" "$first"
version=$(sed -n 's/^project(ZELT4027 VERSION \([0-9.]*\) .*/\1/p' "$first/CMakeLists.txt")
(cd "$first" && for preset in release windows web; do cmake --preset "$preset" -DCMAKE_CXX_FLAGS=-g >/dev/null; done)
mkdir "$first/dist"
: >"$first/dist/earlier"

# A CPack whose Debian packages come out empty.
mkdir "$base/empty-cpack"
printf '#!/bin/sh\n"%s" "$@" && find build -name "*.deb" -exec truncate -s 0 {} +\n' "$(command -v cpack)" \
  >"$base/empty-cpack/cpack"
chmod +x "$base/empty-cpack/cpack"
if PATH="$base/empty-cpack:$PATH" release "$first" 0022 empty; then fail "a release with an empty package succeeded"; fi
grep -q '^release.sh: zelt4027.*\.deb came out empty$' "$base/empty.log" ||
  fail "the empty package was not named: $(tail -3 "$base/empty.log")"
[ "$(ls -A "$first/dist")" = earlier ] || fail "the failed release changed dist/: $(ls -A "$first/dist")"
[ -z "$(find "$first" -maxdepth 1 -name '.dist.*')" ] || fail "the failed release left its unfinished dist/"

release "$first" 0022 first || { tail -20 "$base/first.log" >&2; fail "tools/release.sh failed in a clone"; }
dist=$first/dist
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"
[ "$(cd "$dist" && ls | LC_ALL=C sort)" = "$( (echo SHA256SUMS && cut -c67- "$dist/SHA256SUMS") | LC_ALL=C sort)" ] ||
  fail "dist/ holds $(ls "$dist"), SHA256SUMS covers $(cut -c67- "$dist/SHA256SUMS")"

# The web zip is the site folder, with a read-me that names a server its reader has, the
# licence, and the manifest, service worker and icons; the source tarball is HEAD with its
# list of files and its commit time, and a release made from it is the same.
mkdir "$base/web" "$base/second release"
web="$base/web/zelt4027-$version-web"
(cd "$base/web" && cmake -E tar xf "$dist/zelt4027-$version-web.zip")
diff -r "$first/build/dist/web/site" "$web" >/dev/null || fail "the web zip is not the site"
grep -q 'python3 -m http.server' "$web/README.txt" && cmp -s "$web/LICENSE.txt" "$repo/LICENSE" ||
  fail "the web zip has no read-me on serving it or no licence"
for file in manifest.webmanifest sw.js icon-128.png icon-256.png; do
  [ -s "$web/$file" ] || fail "the web zip has no $file (the page offline and on a home screen)"
done
(umask 0027 && tar -xzf "$dist/zelt4027-$version-source.tar.gz" -C "$base/second release")
second="$base/second release/zelt4027-$version"
mkdir "$base/head"
git -C "$repo" archive HEAD | tar -x -C "$base/head"
diff -r -x SOURCES.sha256 "$base/head" "$second" >/dev/null || fail "the source tarball is not HEAD"
[ "$(cat "$second/cmake/commit-time")" = "$(git -C "$repo" log -1 --format=%ct)" ] ||
  fail "the source tarball's commit time is $(cat "$second/cmake/commit-time")"
(cd "$second" && sha256sum --quiet --strict -c SOURCES.sha256) || fail "the source tarball's SOURCES.sha256 does not check"
release "$second" 0027 second || { tail -20 "$base/second.log" >&2; fail "tools/release.sh failed in its source tarball"; }
if ! cmp -s "$dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
  diff "$dist/SHA256SUMS" "$second/dist/SHA256SUMS" >&2 || true
  fail "the release from the clone and the one from its source tarball differ (above)"
fi

# A changed source tarball, and a tree that is neither a clone nor a source tarball.
mkdir "$base/third"
tar -xzf "$dist/zelt4027-$version-source.tar.gz" -C "$base/third"
third="$base/third/zelt4027-$version"
echo >>"$third/README.md"
if release "$third" 0022 changed; then fail "a changed source tarball was released"; fi
grep -q '^release.sh: files differ from SOURCES.sha256 .*README.md: FAILED' "$base/changed.log" ||
  fail "the changed file was not named: $(tail -3 "$base/changed.log")"
rm "$third/SOURCES.sha256"
if release "$third" 0022 neither; then fail "a tree without SOURCES.sha256 was released"; fi
grep -q "^release.sh: .* is neither a git clone nor an unpacked source tarball" "$base/neither.log" ||
  fail "a tree without SOURCES.sha256 said: $(tail -3 "$base/neither.log")"
[ ! -e "$third/dist" ] || fail "a refused release made dist/"
echo "release-check: the clone's and the source tarball's releases agree on $(($(wc -l <"$dist/SHA256SUMS"))) files"
