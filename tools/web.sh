#!/usr/bin/env bash
# Builds the web page (installing only what the page needs) and serves build/web/site on
# 127.0.0.1.
# usage: tools/web.sh [PORT]   (PORT 1 to 65535, default 8027)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -le 1 ] || { echo "usage: tools/web.sh [PORT]" >&2; exit 2; }
port=${1:-8027}
if ! [[ $port =~ ^[1-9][0-9]{0,4}$ ]] || [ "$port" -gt 65535 ]; then
  echo "web.sh: the port must be a whole number from 1 to 65535, not '$port'" >&2
  exit 2
fi

# With "check", binds the port and lets it go again; with "site", serves the site on it. A port
# that cannot be had is one line on stderr and exit code 1.
server='
import functools, http.server, sys
mode, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory="build/web/site")
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as e:
    sys.exit(f"web.sh: cannot serve on 127.0.0.1:{port}: {e.strerror or e}")
if mode == "site":
    print(f"ZELT4027 in the browser: http://127.0.0.1:{port}/  (the folder build/web/site; Ctrl+C stops serving)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
server.server_close()
'

bash tools/install-deps.sh page
# A port that is taken is found before the build.
python3 -c "$server" check "$port"
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
exec python3 -c "$server" site "$port"
