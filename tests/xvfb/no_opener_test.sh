#!/usr/bin/env bash
# With no desktop opener to hand the web address to, a click on the logo
# changes nothing: no message, no change on the screen, and the program
# runs on until its quit picture ends it with status 0.
source "$(dirname "$0")/lib.sh"

# The program's search path holds no xdg-open at all.
mkdir -p "$WORK/empty-path"

start_x 800x600
PATH="$WORK/empty-path" "$PROGRAM" >"$WORK/app.out" 2>"$WORK/app.err" </dev/null &
APP_PID=$!
wait_window
wait_menu "menu at start"
wait_still "menu at start"
keep_area menu 0 0 "$SCREEN_W" "$SCREEN_H"

click 100 40
click 100 41
sleep 0.5 # a fault would show by now: a message, a change or the program gone
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the logo clicks"
wait_still "the menu after the logo clicks"
expect_same menu 0 0 "the menu after the logo clicks"
[[ ! -s "$WORK/app.err" ]] || fail "the program wrote to stderr: $(head -n 5 "$WORK/app.err")"

# The program still answers: a menu entry opens, and the quit picture ends it.
open_entry geometrie "Geometrie after the logo clicks"
click 400 570 # its text
wait_menu "the menu after Geometrie"
quit_by_picture "the quit picture"
pass
