#!/usr/bin/env bash
# Runs the start-up probe against a fresh 1920 x 1080 Xvfb.
# Usage: bench/startup_probe.sh build-folder [starts]
set -euo pipefail
build="${1:-build-bench}"
starts="${2:-10}"
for n in $(seq 140 180); do
    [[ -e "/tmp/.X${n}-lock" ]] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    for _ in $(seq 100); do
        DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        DISPLAY=":$n" "$build/bench/startup_probe" "$build/lumetra" "$starts"
        exit
    fi
    kill "$xvfb" 2>/dev/null || true
done
echo "no X server could be started" >&2
exit 1
