#!/usr/bin/env bash
# The Windows executable under Wine on an X server: its window covers the
# display at once, its screens put every pixel where the Linux build puts
# them (menu, circles, convergence pattern), a real click opens a test, the
# system close command (Alt+F4) ends the test, and the quit picture ends the
# program with status 0.
source "$(dirname "$0")/lib.sh"

# The centre of a menu entry from its design box in twips.
entry_centre() { echo "$(( $1 / 15 + $3 / 30 )) $(( $2 / 15 + $4 / 30 ))"; }
read -r geometrie_x geometrie_y <<<"$(entry_centre 840 3480 2580 405)"
read -r konvergence_x konvergence_y <<<"$(entry_centre 840 7440 2685 390)"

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
    click "$geometrie_x" "$geometrie_y"
    wait_pixel 28 30 FFFFFF "Linux build: Geometrie"
    wait_still "Linux build: Geometrie"
    keep_shot geometrie
    click $(( SCREEN_W / 2 )) $(( SCREEN_H - 40 ))
    wait_menu "Linux build: the menu again"
    click "$konvergence_x" "$konvergence_y"
    wait_pixel 28 30 FFFFFF "Linux build: Konvergence"
    wait_still "Linux build: Konvergence"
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
expect_pointer "$geometrie_x" "$geometrie_y" hand "over the GEOMETRICKÉ CHYBY entry"
expect_pointer 300 120 not-hand "over the bare page"

click "$geometrie_x" "$geometrie_y"
wait_pixel 28 30 FFFFFF "Geometrie opened over the menu"
wait_still "Geometrie opened over the menu"
expect_pixel 3 127 000000 "Geometrie: the top-left circle's leftmost point"
[[ -n "$REFERENCE" ]] && expect_same_as geometrie "Geometrie"

# Alt+F4 is the system close command: it ends the test, not the program.
xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
wait_menu "the menu after Alt+F4 on Geometrie"
wait_still "the menu after Alt+F4 on Geometrie"
[[ -n "$REFERENCE" ]] && expect_same_as menu "the menu after Alt+F4 on Geometrie"

click "$konvergence_x" "$konvergence_y"
wait_pixel 28 30 FFFFFF "Konvergence opened over the menu"
wait_still "Konvergence opened over the menu"
[[ -n "$REFERENCE" ]] && expect_same_as konvergence "Konvergence"
xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
wait_menu "the menu after Alt+F4 on Konvergence"

click $(( SCREEN_W - 28 )) 7
wait_exit "click on the quit picture" 10000
[[ "$APP_STATUS" == 0 ]] || fail "click on the quit picture: exit status $APP_STATUS, expected 0"
pass
