#!/usr/bin/env bash
# A real click on the quit picture in the top-right corner ends the program
# with status 0; a click on the bare page before it changes nothing.
source "$(dirname "$0")/lib.sh"

start_x 800x600
start_app
wait_window
wait_menu "menu at start"

click 300 120
shot
expect_pixel 28 30 FF9A00 "a click on the bare page leaves the menu"
kill -0 "$APP_PID" 2>/dev/null || fail "a click on the bare page ended the program"

quit_by_picture "click on the quit picture"
pass
