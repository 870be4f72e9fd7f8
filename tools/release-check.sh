#!/usr/bin/env bash
# Checks that a release can be rebuilt bit for bit: tools/release.sh in two fresh clones of
# HEAD at different paths (one with a space in it), one after the other and with different
# umasks, must write the same dist/SHA256SUMS, which must check against the files.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT

clones=("$base/first" "$base/second release/zelt4027")
masks=(0022 0027)
for i in 0 1; do
  git clone -q --no-local "$repo" "${clones[$i]}"
  (cd "${clones[$i]}" && umask "${masks[$i]}" && bash tools/release.sh >"$base/release-$i.log" 2>&1) ||
    { tail -20 "$base/release-$i.log" >&2; echo "release-check: tools/release.sh failed in ${clones[$i]}" >&2; exit 1; }
done

first=${clones[0]}/dist second=${clones[1]}/dist
(cd "$first" && sha256sum --quiet -c SHA256SUMS) || { echo "release-check: SHA256SUMS does not check" >&2; exit 1; }
if ! cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
  echo "release-check: the two releases differ:" >&2
  diff "$first/SHA256SUMS" "$second/SHA256SUMS" >&2 || true
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${clones[0]}/build/release/CMakeCache.txt")
want="SHA256SUMS
ZELT4027-$version-win32.zip
zelt4027-$version-linux-x86_64.tar.gz
zelt4027-$version-source.tar.gz
zelt4027-$version-web.zip
zelt4027-capture_${version}_amd64.deb
zelt4027_${version}_amd64.deb"
[ "$(cd "$first" && ls | LC_ALL=C sort)" = "$want" ] || { echo "release-check: dist/ holds $(ls "$first")" >&2; exit 1; }
# The web zip is the site folder, with a read-me that names a server its reader has, and the
# licence; the source tarball is HEAD.
web="$base/zelt4027-$version-web"
(cd "$base" && cmake -E tar xf "$first/zelt4027-$version-web.zip")
diff -r "${clones[0]}/build/web/site" "$web" >/dev/null ||
  { echo "release-check: the web zip is not build/web/site" >&2; exit 1; }
grep -q 'python3 -m http.server' "$web/README.txt" && cmp -s "$web/LICENSE.txt" "$repo/LICENSE" ||
  { echo "release-check: the web zip has no read-me on serving it or no licence" >&2; exit 1; }
git -C "$repo" archive --format=tar --prefix="zelt4027-$version/" HEAD | cmp -s - <(gzip -dc "$first/zelt4027-$version-source.tar.gz") ||
  { echo "release-check: the source tarball is not HEAD" >&2; exit 1; }
echo "release-check: two builds agree on $(($(wc -l <"$first/SHA256SUMS"))) files"
