#!/usr/bin/env bash
# Installs what ZELT4027 needs on Debian 12, for one or more purposes:
#   watch  build and run the window program and the capture tool (ffmpeg for its video)
#   page   build the web page and serve it (tools/web.sh)
#   test   build everything and run every test (tools/test.sh, tools/release.sh): all of it
# usage: tools/install-deps.sh [watch|page|test]...   (default: test)
# Idempotent: checks each package first and installs only what is missing.
set -euo pipefail

watch=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev x11-utils ffmpeg)
page=(cmake ninja-build emscripten python3)
# Everything else the tests use, by what needs it.
test_only=(
  clang clang-format libclang-rt-14-dev libgtest-dev libbenchmark-dev            # checks, sanitizers, suites
  g++-mingw-w64-i686 wine wine32:i386                                           # ZELT4027.exe under Wine
  g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user                           # other CPUs
  xvfb xdotool x11-apps imagemagick libx11-dev openbox sox                      # windows, pictures, sound
  dpkg-dev file lintian desktop-file-utils man-db xz-utils git                  # packages and release
)
# The page's tests in the browsers (with the npm packages locked in tests/web): Chromium,
# Firefox ESR, WebKitGTK's WebDriver and MiniBrowser (under Xvfb, above), each playing through
# a PulseAudio server with a null sink that the tests start (parec listens to it).
browser_tests=(chromium nodejs firefox-esr webkit2gtk-driver pulseaudio pulseaudio-utils)

[ $# -gt 0 ] || set -- test
packages=()
npm_packages=false
for purpose in "$@"; do
  case "$purpose" in
    watch) packages+=("${watch[@]}") ;;
    page) packages+=("${page[@]}") ;;
    test)
      packages+=("${watch[@]}" "${page[@]}" "${test_only[@]}" "${browser_tests[@]}")
      npm_packages=true
      ;;
    *)
      echo "install-deps.sh: unknown purpose '$purpose' (watch, page or test)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done
# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
if $npm_packages && ! command -v npm >/dev/null; then missing+=(npm); fi

if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  echo "installing: ${missing[*]}" >&2
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser tests' npm packages, exactly as locked (again only when the lock file changed).
if $npm_packages; then
  web_tests="$(dirname "$0")/../tests/web"
  if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"; then
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"
  fi
fi
