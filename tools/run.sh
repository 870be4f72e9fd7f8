#!/usr/bin/env bash
# Builds the Linux program (installing what is missing) and runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"
if [ ! -x build/linux/zelt4027 ]; then
  echo "The demo is not built yet: only the libraries and tests exist so far." >&2
  exit 1
fi
exec build/linux/zelt4027 "$@"
