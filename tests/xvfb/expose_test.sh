#!/usr/bin/env bash
# Another window passing over the program: where it lay, the program draws
# again what it showed, from what it holds, and the whole display is as it
# was, on the menu and on a full-screen colour of the pixel test.
source "$(dirname "$0")/lib.sh"

start_x 1024x768
start_app
wait_window
wait_menu "menu at start"
wait_still "menu at start"
keep_area menu 0 0 "$SCREEN_W" "$SCREEN_H"

all_black() {
    [[ "$(colours_in 0 0 "$SCREEN_W" "$SCREEN_H" | tr '\n' ' ')" == "000000 " ]]
}

same_as_menu() {
    local differing
    differing="$(compare -metric AE "$WORK/kept-menu.png" "$WORK/shot.png" null: 2>&1)"
    [[ "$differing" == 0 ]]
}

# Over the logo and an entry, over the bare page, and over the bottom-right corner.
for area in "10 10 400 300" "450 100 120 80" "700 500 324 268"; do
    "$LUMETRA_COVER" $area FF00FF || fail "the window over the menu at ($area) never showed"
    poll_shots 5000 same_as_menu || fail "the menu was not drawn again where a window at ($area) lay"
done

# The black field, one fill of the whole display, drawn again where a window lay.
open_entry pixely "Pixely"
# The banner is centred, its top at 112; the arrow's target lies at +632..656, +120..144 from its corner.
click $(( SCREEN_W / 2 - 334 + 644 )) $(( 112 + 132 ))
wait_pixel 10 10 000000 "the black field"
"$LUMETRA_COVER" 200 200 300 200 FFFFFF || fail "the window over the black field never showed"
poll_shots 5000 all_black || fail "the black field was not drawn again where a window lay"
pass
