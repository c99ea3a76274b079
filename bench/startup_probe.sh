#!/usr/bin/env bash
# Measures the program beside the reference client, each display size on a
# fresh Xvfb of its own with openbox, as the real-window tests run it.
#
# Usage: bench/startup_probe.sh [options] build-folder
#   -s SIZES   display sizes, space-separated (default "1920x1080 3840x2160 7680x4320")
#   -d DEPTH   colour depth of the display: 24 (default), 16 or 30
#   -n RUNS    starts and full-screen colour changes measured (default 10)
#   -w WALKS   walks through all seven tests (default 3)
#   -t WHAT    what to measure, of start,change,walk,idle,libs; by default
#              everything at 1920x1080, all but idle at 3840x2160 and the walk
#              alone at any larger size
#   -m         no window manager
set -euo pipefail
sizes="1920x1080 3840x2160 7680x4320"
depth=24
runs=10
walks=3
what=""
wm=1
while getopts "s:d:n:w:t:m" option; do
    case "$option" in
    s) sizes="$OPTARG" ;;
    d) depth="$OPTARG" ;;
    n) runs="$OPTARG" ;;
    w) walks="$OPTARG" ;;
    t) what="$OPTARG" ;;
    m) wm=0 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
build="${1:-build-bench}"
for program in "$build/lumetra" "$build/bench/startup_probe" "$build/bench/reference_client"; do
    [[ -x "$program" ]] || { echo "$program is missing: cmake --build $build --target lumetra startup_probe reference_client" >&2; exit 1; }
done

xvfb=""
openbox_pid=""
probe=""
stop_server() {
    local pid
    for pid in $probe $openbox_pid $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    probe=""
    openbox_pid=""
    xvfb=""
}
trap stop_server EXIT
# A run broken off still takes its probe, X server and window manager with it
# (the probe runs in the background so that the signal is handled at once).
trap 'exit 130' INT TERM

# Starts Xvfb at WIDTHxHEIGHT on a free display number and sets DISPLAY.
start_server() {
    local n
    for n in $(seq 140 180); do
        [[ -e "/tmp/.X${n}-lock" || -e "/tmp/.X11-unix/X${n}" ]] && continue
        Xvfb ":$n" -screen 0 "${1}x${depth}" -nolisten tcp -noreset >/dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.05
        done
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        xvfb=""
    done
    echo "no X server could be started at ${1}x${depth}" >&2
    exit 1
}

start_wm() {
    openbox --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
    openbox_pid=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not take the screen" >&2
    exit 1
}

for size in $sizes; do
    plan="$what"
    if [[ -z "$plan" ]]; then
        case "$size" in
        1920x1080) plan="start,change,walk,idle,libs" ;;
        3840x2160) plan="start,change,walk,libs" ;;
        *) plan="walk" ;;
        esac
    fi
    echo "== ${size}x${depth}$([[ $wm == 1 ]] && echo ", openbox"): $plan"
    start_server "$size"
    [[ $wm == 1 ]] && start_wm
    "$build/bench/startup_probe" --lumetra "$build/lumetra" --reference "$build/bench/reference_client" \
        --runs "$runs" --walks "$walks" --what "$plan" &
    probe=$!
    wait "$probe"
    probe=""
    stop_server
    echo
done
