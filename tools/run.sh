#!/usr/bin/env bash
# Builds the program (Release, in build/) and starts it on the current display.
# Packages it needs are installed only when missing (as root, or through sudo);
# with everything installed it needs neither root nor apt.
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
cmake --build build -j"${LUMETRA_JOBS:-$(nproc)}" --target lumetra
exec build/lumetra
