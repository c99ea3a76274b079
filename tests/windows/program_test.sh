#!/usr/bin/env bash
# The Windows executable under Wine on an X server: its window covers the
# display at once, its screens put every pixel where the Linux build puts
# them (menu, circles, convergence pattern), a real click opens a test, the
# system close command (Alt+F4) ends the test, and the quit picture ends the
# program with status 0.
source "$(dirname "$0")/../xvfb/lib.sh"
use_wine

start_x 1024x768

# What the Linux build shows, screen by screen.
if [[ -z "$REFERENCE" ]]; then
    echo "note [$TEST_NAME]: no Linux build given (LUMETRA_REFERENCE_PROGRAM): the screens are not compared"
elif [[ ! -x "$REFERENCE" ]]; then
    fail "the Linux build $REFERENCE is not there to compare with"
else
    start_reference_app
    wait_window
    wait_menu "Linux build: the menu"
    wait_still "Linux build: the menu"
    keep_shot menu
    open_entry geometrie "Linux build: Geometrie"
    keep_shot geometrie
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 40 ))
    wait_menu "Linux build: the menu again"
    open_entry konvergence "Linux build: Konvergence"
    keep_shot konvergence
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
fi

start_wine_app
wait_window 60000
wait_menu "the menu at start" 30000
wait_still "the menu at start"

expect_window_covers_display
# Laid out for the real size: the quit picture's orange K at the right edge.
expect_pixel $(( SCREEN_W - 57 + 5 )) 7 FF6500 "the quit picture at the right edge"
[[ -n "$REFERENCE" ]] && expect_same_as menu "the menu"

# The hand cursor from the program's picture over an entry, the arrow off it.
menu_entry geometrie
expect_pointer "$ENTRY_X" "$ENTRY_Y" hand "over the GEOMETRICKÉ CHYBY entry"
expect_pointer 300 120 not-hand "over the bare page"

open_entry geometrie "Geometrie"
expect_pixel 3 127 000000 "Geometrie: the top-left circle's leftmost point"
[[ -n "$REFERENCE" ]] && expect_same_as geometrie "Geometrie"

# Alt+F4 is the system close command: it ends the test, not the program.
xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
wait_menu "the menu after Alt+F4 on Geometrie"
wait_still "the menu after Alt+F4 on Geometrie"
[[ -n "$REFERENCE" ]] && expect_same_as menu "the menu after Alt+F4 on Geometrie"

open_entry konvergence "Konvergence"
[[ -n "$REFERENCE" ]] && expect_same_as konvergence "Konvergence"
xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
wait_menu "the menu after Alt+F4 on Konvergence"

quit_by_picture "click on the quit picture" 10000
pass
