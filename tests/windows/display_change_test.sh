#!/usr/bin/env bash
# A change of the display's resolution while the Windows executable runs
# under Wine: the window covers the new display at once, the open test is
# laid out again for it, and so is the menu beneath it.
source "$(dirname "$0")/../xvfb/lib.sh"
use_wine

start_x 1280x1024
start_wine_app
wait_window 60000
wait_menu "the menu at start" 30000
shot
expect_pixel $(( SCREEN_W - 57 + 5 )) 7 FF6500 "the quit picture at the right edge of 1280x1024"

open_entry geometrie "Geometrie"
expect_pixel $(( SCREEN_W - 124 - 119 )) $(( SCREEN_H - 123 )) 000000 "Geometrie at 1280x1024: the bottom-right circle"

offer_display_size 1024x768
wine "$LUMETRA_DISPLAY_MODE" 1024 768 >"$WORK/mode.out" 2>&1 || fail "the display mode could not be set: $(cat "$WORK/mode.out")"
SCREEN_W=1024 SCREEN_H=768
[[ "$(xdpyinfo | awk '/dimensions:/ { print $2 }')" == 1024x768 ]] || fail "the X screen did not become 1024x768"
wait_pixel $(( SCREEN_W - 124 - 119 )) $(( SCREEN_H - 123 )) 000000 "Geometrie laid out again at 1024x768: the bottom-right circle"
wait_still "Geometrie at 1024x768"
expect_pixel $(( SCREEN_W - 124 + 118 )) $(( SCREEN_H - 123 )) 000000 "Geometrie at 1024x768: the bottom-right circle's rightmost point"

expect_window_covers_display "the window after the change"

xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
wait_menu "the menu after Geometrie"
expect_pixel $(( SCREEN_W - 57 + 5 )) 7 FF6500 "the menu at 1024x768: the quit picture at the new right edge"
quit_by_picture "click on the quit picture" 10000
pass
