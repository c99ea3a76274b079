#!/usr/bin/env bash
# Builds the program (Release, in build/) and starts it on the current display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [[ -z "${DISPLAY:-}" ]]; then
    echo "lumetra: no display (DISPLAY is not set): start it from a desktop session" >&2
    exit 1
fi

source tools/packages.sh
install_missing "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lumetra
exec build/lumetra
