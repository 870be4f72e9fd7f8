#!/usr/bin/env bash
# Makes a release in dist/: both Debian packages, the Linux tarball, the Windows zip, the web
# zip, a source tarball of HEAD and SHA256SUMS over them. The same commit gives the same
# bytes in any folder at any time: SOURCE_DATE_EPOCH is the last commit's time unless set.
# Needs what tools/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export LC_ALL=C TZ=UTC
for tool in cmake ninja cpack dpkg-deb dpkg-shlibdeps i686-w64-mingw32-g++ emcc python3 xz gzip; do
  command -v "$tool" >/dev/null || { echo "release.sh: $tool is missing (bash tools/install-deps.sh)" >&2; exit 1; }
done
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: uncommitted changes are built, but the source tarball is HEAD's" >&2
fi

# The Linux programs (tests and benchmarks off), ZELT4027.exe and the web page.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
rm -rf build/release/packages
cpack --preset release >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
rm -rf build/windows/packages
cpack --preset windows >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
rm -rf dist
mkdir dist
cp build/release/packages/*.deb build/release/packages/*.tar.gz build/windows/packages/*.zip dist/
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/zelt4027-$version-web"
cp -R build/web/site/. "$stage/zelt4027-$version-web"
bash cmake/repack.sh --pack "$stage" "dist/zelt4027-$version-web.zip"
git archive --format=tar.gz --prefix="zelt4027-$version/" -o "dist/zelt4027-$version-source.tar.gz" HEAD
(cd dist && sha256sum -- * >SHA256SUMS)
echo "dist/ (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH):"
cat dist/SHA256SUMS
