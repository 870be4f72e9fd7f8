#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, builds
# ZELT4027.exe (windows preset), then builds and tests the linux and linux-asan presets.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/install-deps.sh

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
exe=""
[ -f build/windows/ZELT4027.exe ] && exe="$PWD/build/windows/ZELT4027.exe"

cmake --preset linux -DZELT_WINDOWS_EXE="$exe" >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux

cmake --preset linux-asan >/dev/null
cmake --build --preset linux-asan -j "$jobs"
ctest --preset linux-asan
