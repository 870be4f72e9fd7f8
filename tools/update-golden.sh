#!/usr/bin/env bash
# Rewrites the hashes of tests/e2e/golden.sha256 from a fresh capture of the first cycle.
# Run it only when the demo is meant to look or sound different, and say so in the commit:
# the golden test compares every later build with what this writes. The file names in the
# table choose what is hashed; comment lines and the order are kept.
# usage: tools/update-golden.sh [CAPTURE_BINARY]   (default: build/linux/zelt4027-capture)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/e2e/golden.sh
table=tests/e2e/golden.sha256
capture="${1:-build/linux/zelt4027-capture}"
if [ $# = 0 ]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux -j "$(nproc)" --target zelt4027-capture
fi
[ -x "$capture" ] || { echo "no capture tool at $capture" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$capture" --save-frames --out "$tmp/out" --wav "$tmp/out/soundtrack.wav" --quiet
while IFS= read -r line; do
  case "$line" in
    '#'* | '') echo "$line" ;;
    *)
      name="${line##* }"
      hash=$(golden_hash "$tmp/out" "$name") || { echo "the capture wrote no $name" >&2; exit 1; }
      echo "$hash  $name"
      ;;
  esac
done <"$table" >"$tmp/table"
mv "$tmp/table" "$table"
echo "$table: $(grep -vc '^#' "$table") hashes rewritten"
