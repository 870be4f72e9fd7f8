#!/usr/bin/env bash
# Makes a release in dist/: both Debian packages, the Linux tarball, the Windows zip, the web
# zip, a source tarball and SHA256SUMS over them. It runs in a git clone (the sources of
# HEAD) or in an unpacked source tarball of a release (the files its SOURCES.sha256 lists),
# and builds in folders of its own (the dist-* presets, under build/dist), made afresh, so
# nothing configured in the other build folders reaches it. The same commit gives the same
# bytes in any folder at any time, from a clone or from its source tarball:
# SOURCE_DATE_EPOCH is the last commit's time unless set (without git, cmake/commit-time,
# which git archive fills in). dist/ is replaced only once every file and SHA256SUMS are
# complete.
# Needs what `tools/install-deps.sh test` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
die() {
  echo "release.sh: $*" >&2
  exit 1
}

export LC_ALL=C TZ=UTC
# Flags from the environment would reach the compilers of a fresh configuration.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
for tool in cmake ninja cpack dpkg-deb dpkg-shlibdeps i686-w64-mingw32-g++ emcc python3 xz gzip sha256sum; do
  command -v "$tool" >/dev/null || die "$tool is missing (bash tools/install-deps.sh test)"
done

if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  from=git
  commit_time() { git log -1 --format=%ct; }
elif [ -f SOURCES.sha256 ]; then
  from=tarball
  commit_time() { cat cmake/commit-time; }
else
  die "$(pwd -P) is neither a git clone nor an unpacked source tarball of a release (no SOURCES.sha256)"
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(commit_time)}
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || die "no commit time: SOURCE_DATE_EPOCH is '$SOURCE_DATE_EPOCH'"

work=$(mktemp -d)
new=""
trap 'rm -rf "$work" ${new:+"$new"}' EXIT

# The dist-* presets build in build/dist.
rm -rf build/dist
cmake --preset dist-linux >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/dist/linux/CMakeCache.txt)
[ -n "$version" ] || die "no project version in build/dist/linux/CMakeCache.txt"

# The source tree, with the list of its files and their checksums.
source="$work/source/zelt4027-$version"
mkdir -p "$source"
if [ "$from" = git ]; then
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "release.sh: uncommitted changes are built, but the source tarball is HEAD's" >&2
  git archive --format=tar HEAD | tar -x -C "$source"
  (cd "$source" && find . -type f ! -name SOURCES.sha256 -printf '%P\n' | sort | tr '\n' '\0' |
    xargs -0 sha256sum -- >"$work/SOURCES.sha256")
  mv "$work/SOURCES.sha256" "$source/SOURCES.sha256"
else
  sha256sum --quiet --strict -c SOURCES.sha256 >"$work/changed" 2>&1 ||
    die "files differ from SOURCES.sha256 (changed sources are released from a git clone): $(head -3 "$work/changed" | tr '\n' ' ')"
  cut -c67- SOURCES.sha256 | tr '\n' '\0' | xargs -0 cp --parents -t "$source" --
  cp SOURCES.sha256 "$source/"
fi

# Everything is gathered beside dist/ and takes its place once complete.
new=$(mktemp -d "$PWD/.dist.XXXXXX")
# Puts file $1 into the release; an empty one ends the run.
take() {
  [ -s "$1" ] || die "${1##*/} came out empty"
  cp "$1" "$new/"
}
# Packs build $1 and takes the packages.
package() {
  local file
  cpack --preset "dist-$1" >/dev/null
  for file in "build/dist/$1/packages"/*; do
    [ ! -f "$file" ] || take "$file"
  done
}

# The Linux programs (tests and benchmarks off), ZELT4027.exe and the web page.
cmake --build --preset dist-linux -j "$jobs"
package linux
cmake --preset dist-windows >/dev/null
cmake --build --preset dist-windows -j "$jobs"
package windows
cmake --preset dist-web >/dev/null
cmake --build --preset dist-web -j "$jobs"
mkdir -p "$work/web/zelt4027-$version-web"
cp -R build/dist/web/site/. "$work/web/zelt4027-$version-web"
bash cmake/repack.sh --pack "$work/web" "$work/zelt4027-$version-web.zip"
take "$work/zelt4027-$version-web.zip"
bash cmake/repack.sh --pack "$work/source" "$work/zelt4027-$version-source.tar.gz"
take "$work/zelt4027-$version-source.tar.gz"
want="ZELT4027-$version-win32.zip
zelt4027-$version-linux-x86_64.tar.gz
zelt4027-$version-source.tar.gz
zelt4027-$version-web.zip
zelt4027-capture_${version}_amd64.deb
zelt4027_${version}_amd64.deb"
[ "$(ls "$new")" = "$want" ] || die "the release would hold $(ls "$new" | tr '\n' ' ')"
(cd "$new" && sha256sum -- * >SHA256SUMS)
chmod 0755 "$new"
rm -rf dist
mv "$new" dist
new=""
echo "dist/ (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH):"
cat dist/SHA256SUMS
