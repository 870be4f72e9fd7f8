#!/usr/bin/env bash
# Builds the web page (installing what is missing) and serves build/web/site on 127.0.0.1.
# usage: tools/web.sh [PORT]   (default 8027)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8027}
bash tools/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "ZELT4027 in the browser: http://127.0.0.1:$port/  (the folder build/web/site; Ctrl+C stops serving)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
