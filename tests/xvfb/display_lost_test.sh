#!/usr/bin/env bash
# The X server goes away while the program runs, once while it waits on the
# menu and once while a test's timer ticks: each time the program ends within
# a few seconds, says why in one line on stderr and fails; it never hangs.
source "$(dirname "$0")/lib.sh"

expect_clean_failure() {
    local what="$1" lines
    wait_exit "$what" 5000
    [[ "$APP_STATUS" != 0 ]] || fail "$what: exit status 0, expected non-zero"
    (( APP_STATUS < 128 )) || fail "$what: the program died of signal $(( APP_STATUS - 128 ))"
    lines="$(wc -l <"$WORK/app.err")"
    [[ "$lines" == 1 ]] || fail "$what: expected one line on stderr, got $lines: $(cat "$WORK/app.err")"
    grep -qi 'display' "$WORK/app.err" || fail "$what: the message does not name the display: $(cat "$WORK/app.err")"
    echo "$what: $(cat "$WORK/app.err")"
}

# The menu, idle: the server is ended in the ordinary way.
start_x 800x600
start_wm
start_app
wait_window
wait_menu "menu at start"
kill "$XVFB_PID"
expect_clean_failure "server ended under the idle menu"
stop_session

# Zdroj running, its timer waking the program every second: the server is
# killed outright, with no chance to say goodbye to its clients.
start_x 800x600
start_app
wait_window
wait_menu "menu at start"
open_entry zdroj "Zdroj"
click $(( 66 + 644 )) $(( 56 + 132 )) # the arrow; the banner's left is 66 at 800 pixels
wait_pixel 400 300 000000 "Zdroj's first black field" 3000
kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null # keeps the shell from reporting the kill
XVFB_PID=""
expect_clean_failure "server killed during Zdroj"
pass
