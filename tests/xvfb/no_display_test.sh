#!/usr/bin/env bash
# Without a display, or with one that cannot be reached, the program says so
# in one line and fails instead of running on where nobody sees it.
source "$(dirname "$0")/lib.sh"

env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" >"$WORK/app.out" 2>"$WORK/app.err" </dev/null &
APP_PID=$!
wait_exit "start without a display"
[[ "$APP_STATUS" != 0 ]] || fail "start without a display: exit status 0, expected non-zero"
lines="$(wc -l <"$WORK/app.err")"
[[ "$lines" == 1 ]] || fail "start without a display: expected one line on stderr, got $lines: $(cat "$WORK/app.err")"
grep -qi 'display' "$WORK/app.err" || fail "the message does not name the display: $(cat "$WORK/app.err")"
[[ ! -s "$WORK/app.out" ]] || fail "start without a display printed on stdout: $(cat "$WORK/app.out")"

# A display that names no running server.
DISPLAY=":1999" "$PROGRAM" >"$WORK/app.out" 2>"$WORK/app.err" </dev/null &
APP_PID=$!
wait_exit "start with an unreachable display"
[[ "$APP_STATUS" != 0 ]] || fail "start with an unreachable display: exit status 0, expected non-zero"
lines="$(wc -l <"$WORK/app.err")"
[[ "$lines" == 1 ]] || fail "start with an unreachable display: expected one line on stderr, got $lines: $(cat "$WORK/app.err")"
pass
