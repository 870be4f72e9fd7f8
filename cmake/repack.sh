#!/usr/bin/env bash
# Rewrites archives so that the same contents always give the same bytes: entries sorted by
# name, owned by root (0:0), modes 0755 (directories and executables) or 0644, every time
# SOURCE_DATE_EPOCH (the current time when it is not set).
#   repack.sh ARCHIVE...           each .deb, .tar.gz or .zip in place
#   repack.sh --pack DIR ARCHIVE   DIR's contents as the .tar.gz or .zip ARCHIVE
# A .deb is rebuilt by dpkg-deb (xz) with its Installed-Size counted by dpkg's own rule:
# each regular file or symbolic link its size in KiB rounded up, every other entry 1.
set -euo pipefail

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}
export LC_ALL=C TZ=UTC

# Fixed modes and times for everything under $1.
normalize() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -perm /111 -exec chmod 0755 {} +
  find "$1" -type f ! -perm /111 -exec chmod 0644 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# Writes the contents of folder $1 as archive $2 (.tar.gz or .zip).
pack() {
  local dir=$1 out
  out=$(realpath -m "$2")
  normalize "$dir"
  case "$out" in
    *.tar.gz)
      (cd "$dir" && find . -mindepth 1 -printf '%P\n' | sort |
        tar --create --format=gnu --no-recursion --numeric-owner --owner=0 --group=0 \
          --mtime="@$SOURCE_DATE_EPOCH" --files-from=- | gzip -9 -n >"$out.tmp")
      ;;
    *.zip)
      python3 - "$dir" "$out.tmp" <<'EOF'
import os, sys, time, zipfile
root, out = sys.argv[1], sys.argv[2]
stamp = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
names = []
for parent, dirs, files in os.walk(root):
    names += [os.path.relpath(os.path.join(parent, f), root) for f in files]
with zipfile.ZipFile(out, "w") as z:
    for name in sorted(names):
        path = os.path.join(root, name)
        info = zipfile.ZipInfo(name, stamp)
        info.create_system = 3  # Unix, for the modes
        info.external_attr = (0o100000 | os.stat(path).st_mode & 0o777) << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as f:
            z.writestr(info, f.read(), compresslevel=9)
EOF
      ;;
    *) echo "repack.sh: $out: not a .tar.gz or .zip" >&2; return 1 ;;
  esac
  mv "$out.tmp" "$out"
}

# Rebuilds the .deb $1 in the scratch folder $2.
repack_deb() {
  local deb=$1 tree=$2/deb size
  dpkg-deb --raw-extract "$deb" "$tree"
  size=$(cd "$tree" && find . -path ./DEBIAN -prune -o \( -type f -o -type l \) -printf '%s\n' -o -printf 'other\n' |
    awk '{ n += $1 == "other" ? 1 : int(($1 + 1023) / 1024) } END { print n }')
  sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/DEBIAN/control"
  normalize "$tree"
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb.tmp" >/dev/null
  mv "$deb.tmp" "$deb"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = --pack ]; then
  [ $# -eq 3 ] || { echo "usage: repack.sh --pack DIR ARCHIVE" >&2; exit 2; }
  cp -R "$2/." "$work"
  pack "$work" "$3"
  exit 0
fi

for archive in "$@"; do
  archive=$(realpath "$archive")
  scratch=$(mktemp -d -p "$work")
  case "$archive" in
    *.deb) repack_deb "$archive" "$scratch" ;;
    *.tar.gz) tar -xzf "$archive" -C "$scratch" && pack "$scratch" "$archive" ;;
    *.zip) (cd "$scratch" && cmake -E tar xf "$archive") && pack "$scratch" "$archive" ;;
    *) echo "repack.sh: $archive: not a .deb, .tar.gz or .zip" >&2; exit 1 ;;
  esac
done
