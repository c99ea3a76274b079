#!/usr/bin/env bash
# Makes the Wine prefix that the Windows tests run in, once per build
# directory. Usage: wine_prefix.sh DIR
set -euo pipefail
prefix="${1:?usage: $0 DIR}"
command -v wine >/dev/null || { echo "SKIP: wine is not installed"; exit 77; }
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f "$prefix/system.reg" ]]; then
    # No display: nothing in the prefix's making needs one.
    env -u DISPLAY wine wineboot --init
fi
wineserver -w
[[ -f "$prefix/system.reg" ]] || { echo "no Wine prefix was made in $prefix" >&2; exit 1; }
